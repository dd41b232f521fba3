// What each instruction accepts beyond its correctly rounded result: the rule that the
// probe table's generator writes against the one the comparison applies, the ends of the
// primitives' ranges and of the partial FPREM step, and the verdict of each acceptance.
#include "probes/acceptance.h"

#include <gtest/gtest.h>

#include "base/x87_constants.h"
#include "probes/probe_runner.h"
#include "soft/soft_extended.h"

namespace torvanix {
namespace {

constexpr ExtendedBits kOne = {0x8000000000000000, 0x3FFF};
constexpr ExtendedBits kThree = {0xC000000000000000, 0x4000};
constexpr ExtendedBits kNaN = {0xC000000000000000, 0x7FFF};
constexpr ExtendedBits kInfinity = {0x8000000000000000, 0x7FFF};
constexpr ExtendedBits kNegativeNaN = {0xC000000000000000, 0xFFFF};
constexpr ExtendedBits kSignallingNaN = {0x8000000000000001, 0x7FFF};

// 2^exponent as an 80-bit value.
constexpr ExtendedBits PowerOfTwo(int exponent) {
  return {0x8000000000000000, static_cast<std::uint16_t>(ExtendedFormat::kBias + exponent)};
}

// The generator in Python and AcceptanceOf in C++ state one rule: they agree on every row.
TEST(AcceptanceTest, EveryProbeAcceptsWhatTheRuleGivesItsOperands) {
  for (const InstructionProbe& probe : InstructionProbes()) {
    const ProbeInput input{probe.instruction, probe.control, probe.a, probe.b, probe.depth};
    EXPECT_EQ(probe.accepts, AcceptanceOf(input))
        << ProbeName(probe.instruction, probe.control) << ": " << probe.note;
  }
}

TEST(AcceptanceTest, TheRangesEndWhereTheManualsEndThem) {
  const ExtendedBits aboveQuarterPi = {kQuarterPi64.significand + 1, kQuarterPi64.signExponent};
  const ExtendedBits aboveOne = {kOne.significand + 1, kOne.signExponent};
  struct Case {
    Instruction instruction;
    ExtendedBits a, b;
    Acceptance accepts;
  };
  const Case cases[] = {
      {Instruction::PartialTangent, kQuarterPi64, {}, Acceptance::EitherNeighbour},
      {Instruction::PartialTangent, aboveQuarterPi, {}, Acceptance::AnyResult},
      {Instruction::PartialTangent, {0, 0x8000}, {}, Acceptance::EitherNeighbour},  // -0
      {Instruction::PartialTangent, soft::ChangeSign(PowerOfTwo(-70)), {}, Acceptance::AnyResult},
      {Instruction::PartialTangent, kInfinity, {}, Acceptance::EitherNeighbour},  // invalid
      {Instruction::PartialTangent, kNaN, {}, Acceptance::EitherNeighbour},
      {Instruction::TwoToXMinusOne, kOne, {}, Acceptance::EitherNeighbour},
      {Instruction::TwoToXMinusOne, soft::ChangeSign(kOne), {}, Acceptance::EitherNeighbour},
      {Instruction::TwoToXMinusOne, soft::ChangeSign(aboveOne), {}, Acceptance::AnyResult},
      {Instruction::TwoToXMinusOne, soft::ChangeSign(kInfinity), {}, Acceptance::EitherNeighbour},
      {Instruction::PartialArctangent, PowerOfTwo(100), kOne, Acceptance::EitherNeighbour},
      {Instruction::PartialRemainder, PowerOfTwo(64), kThree, Acceptance::ExpectedOnly},  // 63
      {Instruction::PartialRemainder, PowerOfTwo(65), kThree, Acceptance::AnyPartialStep},
      {Instruction::PartialRemainder, kInfinity, kThree, Acceptance::ExpectedOnly},
      {Instruction::RepeatedRemainder, PowerOfTwo(200), kThree, Acceptance::ExpectedOnly},
      {Instruction::Add, kOne, kOne, Acceptance::ExpectedOnly},
      {Instruction::Sine, PowerOfTwo(62), {}, Acceptance::EitherNeighbour},
      {Instruction::Sine, PowerOfTwo(63), {}, Acceptance::ExpectedOnly},  // C2, left alone
      {Instruction::PartialTangent, PowerOfTwo(63), {}, Acceptance::ExpectedOnly},
      {Instruction::YLog2XPlusOne, kOne, PowerOfTwo(-2), Acceptance::EitherNeighbour},
      {Instruction::YLog2XPlusOne, kOne, {0x95F619980C4336F8, 0x3FFD}, Acceptance::AnyResult},
      {Instruction::YLog2XPlusOne, kOne, kInfinity, Acceptance::AnyResult},
      {Instruction::PartialRemainderNearest, PowerOfTwo(65), kThree, Acceptance::AnyPartialStep},
      // Two NaNs of one payload and both signs: neither is the larger.
      {Instruction::Add, kNaN, kNegativeNaN, Acceptance::EitherNanSign},
      {Instruction::YLog2X,
       {0xC000000000000001, 0xFFFF},
       kSignallingNaN,
       Acceptance::EitherNanSign},
      {Instruction::Add, kNaN, kNaN, Acceptance::ExpectedOnly},
      {Instruction::Add, kNaN, {kNaN.significand + 1, 0xFFFF}, Acceptance::ExpectedOnly},
      {Instruction::CompareStatus, kNaN, kNegativeNaN, Acceptance::ExpectedOnly},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AcceptanceOf({c.instruction, ControlWord::kReset, c.a, c.b}), c.accepts)
        << ShapeOf(c.instruction).mnemonic << " " << std::hex << c.a.signExponent << ":"
        << c.a.significand;
  }
}

// Returns the result one unit above expected's value, or further.
ProbeResult Moved(ProbeResult result, std::uint64_t units) {
  result.value.significand += units;
  return result;
}

TEST(AcceptanceTest, EachAcceptanceGivesItsVerdicts) {
  const ProbeResult expected{{0xC90FDAA22168C235, 0x3FFE}, {}, StatusWord::kPrecision};
  const ProbeResult nan{kNaN, {}, 0};
  ProbeResult roundedUp = Moved(expected, 1);
  roundedUp.status |= StatusWord::kCondition1;
  ProbeResult inexactLost = expected;
  inexactLost.status = 0;
  struct Case {
    Acceptance accepts;
    ProbeResult result;
    Verdict verdict;
  };
  const Case cases[] = {
      {Acceptance::ExpectedOnly, expected, Verdict::Exact},
      {Acceptance::ExpectedOnly, Moved(expected, 1), Verdict::Failed},
      {Acceptance::EitherNeighbour, Moved(expected, 1), Verdict::OneUnit},
      {Acceptance::EitherNeighbour, Moved(expected, ~std::uint64_t{0}), Verdict::OneUnit},
      {Acceptance::EitherNeighbour, Moved(expected, 2), Verdict::Failed},
      {Acceptance::EitherNeighbour, nan, Verdict::Failed},
      {Acceptance::AnyResult, Moved(expected, 1), Verdict::OneUnit},
      {Acceptance::AnyResult, Moved(expected, 2), Verdict::MakersChoice},
      {Acceptance::AnyResult, nan, Verdict::MakersChoice},
      // A primitive's C1 is its maker's; its PE, where the result is inexact, is not.
      {Acceptance::EitherNeighbour, roundedUp, Verdict::OneUnit},
      {Acceptance::EitherNeighbour, inexactLost, Verdict::Failed},
      {Acceptance::ExpectedOnly, inexactLost, Verdict::Failed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JudgeResult(c.accepts, {Instruction::TwoToXMinusOne, ControlWord::kReset, kOne, {}},
                          c.result, expected),
              c.verdict)
        << static_cast<int>(c.accepts) << " " << std::hex << c.result.value.significand;
  }
}

// Of two NaNs apart in the sign alone, either may be the result, and nothing else.
TEST(AcceptanceTest, TwoNaNsApartInTheSignAloneGiveEitherOne) {
  const ProbeInput input{Instruction::Multiply, ControlWord::kReset, kNaN, kNegativeNaN};
  const ProbeResult positive{kNaN, {}, 0};
  const ProbeResult negative{kNegativeNaN, {}, 0};
  const ProbeResult flagged{kNegativeNaN, {}, StatusWord::kInvalid};
  const ProbeResult other{{kNaN.significand + 1, 0xFFFF}, {}, 0};
  EXPECT_EQ(JudgeResult(Acceptance::EitherNanSign, input, positive, positive), Verdict::Exact);
  EXPECT_EQ(JudgeResult(Acceptance::EitherNanSign, input, negative, positive),
            Verdict::MakersChoice);
  EXPECT_EQ(JudgeResult(Acceptance::EitherNanSign, input, flagged, positive), Verdict::Failed);
  EXPECT_EQ(JudgeResult(Acceptance::EitherNanSign, input, other, positive), Verdict::Failed);
}

// The ones from 2^36 to 2^99 by 1, 99 binades apart: a step of N quotient bits leaves the
// ones below 2^(99 - N) with C2 set, another value for each N; only N from 32 to 63 pass,
// and only with C2 set.
TEST(AcceptanceTest, APartialStepPassesWithEveryStepSizeTheManualsAllow) {
  const ExtendedBits a = {0xFFFFFFFFFFFFFFFF, 0x3FFF + 99};
  const auto Step = [&](int bits) {
    bool incomplete = false;
    const ExtendedBits value = soft::PartialRemainderWithStep(a, kOne, bits, incomplete);
    return ProbeResult{value, {}, incomplete ? StatusWord::kCondition2 : std::uint16_t{0}};
  };
  bool incomplete = false;
  const ProbeResult expected{
      soft::PartialRemainder(a, kOne, incomplete), {}, StatusWord::kCondition2};
  ASSERT_TRUE(incomplete);
  const auto Judged = [&](const ProbeResult& result) {
    return JudgeResult(Acceptance::AnyPartialStep,
                       {Instruction::PartialRemainder, ControlWord::kReset, a, kOne}, result,
                       expected);
  };
  EXPECT_EQ(Judged(Step(32 + 99 % 32)), Verdict::Exact);  // the software unit's own step
  for (const int bits : {32, 34, 62, 63}) {
    EXPECT_EQ(Judged(Step(bits)), Verdict::MakersChoice) << bits;
  }
  for (const int bits : {31, 1}) {
    EXPECT_EQ(Judged(Step(bits)), Verdict::Failed) << bits;
  }
  ProbeResult withoutC2 = Step(63);
  withoutC2.status = 0;
  EXPECT_EQ(Judged(withoutC2), Verdict::Failed);
  EXPECT_EQ(Judged(Moved(Step(63), 1)), Verdict::Failed);
}

}  // namespace
}  // namespace torvanix
