#include "probes/acceptance.h"

#include "base/x87_constants.h"
#include "probes/units_apart.h"
#include "soft/soft_extended.h"

namespace torvanix {

namespace {

constexpr ExtendedBits kPositiveZero = {0, 0x0000};
constexpr ExtendedBits kInfinity = {ExtendedFormat::kIntegerBit, 0x7FFF};

// Returns true for x finite and of a supported encoding.
bool IsFinite(ExtendedBits x) {
  return soft::Compare(soft::Absolute(x), kInfinity) == soft::Order::Below;
}

// Returns true for a finite t outside FPTAN's range, 0 <= t <= Pi64 / 4.
bool BeyondTangentRange(ExtendedBits t) {
  return IsFinite(t) && (soft::Compare(t, kPositiveZero) == soft::Order::Below ||
                         soft::Compare(t, kQuarterPi64) == soft::Order::Above);
}

// Returns true for a finite x outside F2XM1's range, -1 <= x <= 1.
bool BeyondTwoToXRange(ExtendedBits x) {
  return IsFinite(x) && soft::Compare(soft::Absolute(x), kExtendedOne) == soft::Order::Above;
}

// Returns true when result is one partial FPREM step of a by divisor that develops from 32
// to 63 quotient bits: the remainder with C2 set.
bool IsPartialStep(ExtendedBits a, ExtendedBits divisor, const ProbeResult& result) {
  for (int bits = kFewestPartialStepBits; bits <= kMostPartialStepBits; ++bits) {
    bool incomplete = false;
    const ExtendedBits value = soft::PartialRemainderWithStep(a, divisor, bits, incomplete);
    if (result == ProbeResult{value, {}, incomplete ? kFlagC2 : std::uint8_t{0}}) return true;
  }
  return false;
}

}  // namespace

Acceptance AcceptanceOf(Instruction instruction, ExtendedBits a, ExtendedBits b) {
  switch (instruction) {
    case Instruction::PartialRemainder: {
      bool incomplete = false;
      soft::PartialRemainder(a, b, incomplete);
      return incomplete ? Acceptance::AnyPartialStep : Acceptance::ExpectedOnly;
    }
    case Instruction::PartialTangent:
      return BeyondTangentRange(a) ? Acceptance::AnyResult : Acceptance::EitherNeighbour;
    case Instruction::TwoToXMinusOne:
      return BeyondTwoToXRange(a) ? Acceptance::AnyResult : Acceptance::EitherNeighbour;
    case Instruction::PartialArctangent:
    case Instruction::YLog2X:
      return Acceptance::EitherNeighbour;
    default:
      return Acceptance::ExpectedOnly;
  }
}

Verdict JudgeResult(Instruction instruction, Acceptance acceptance, ExtendedBits a, ExtendedBits b,
                    const ProbeResult& result, const ProbeResult& expected) {
  if (result == expected) return Verdict::Exact;
  const bool neighbour = ResultsApart(ShapeOf(instruction).resultForm, result, expected) == 1;
  switch (acceptance) {
    case Acceptance::EitherNeighbour:
      return neighbour ? Verdict::OneUnit : Verdict::Failed;
    case Acceptance::AnyResult:
      return neighbour ? Verdict::OneUnit : Verdict::MakersChoice;
    case Acceptance::AnyPartialStep:
      return IsPartialStep(a, b, result) ? Verdict::MakersChoice : Verdict::Failed;
    case Acceptance::ExpectedOnly:
      break;
  }
  return Verdict::Failed;
}

}  // namespace torvanix
