#include "selftest/self_test_checks.h"

#include <array>

namespace torvanix {

namespace {

// The stored arguments of the checks, as binary64 patterns.
constexpr std::uint64_t kOneBits = 0x3FF0000000000000;     // 1
constexpr std::uint64_t kTenBits = 0x4024000000000000;     // 10
constexpr std::uint64_t kBaseBits = 0x4023FAE147AE147B;    // the Double nearest 9.99
constexpr std::uint64_t kTwentyBits = 0x4034000000000000;  // 20

// The references as binary64 patterns. Five are the correctly rounded values; RefCos1 lies one
// unit in the last place above the correctly rounded cosine of 1 and RefTan1 one below the
// tangent of 1.
constexpr std::uint64_t kRefSin1Bits = 0x3FEAED548F090CEE;   // sin 1
constexpr std::uint64_t kRefCos1Bits = 0x3FE14A280FB5068D;   // cos 1, one ulp high
constexpr std::uint64_t kRefTan1Bits = 0x3FF8EB245CBEE3A5;   // tan 1, one ulp low
constexpr std::uint64_t kRefAtn1Bits = 0x3FE921FB54442D18;   // atan 1 = pi / 4
constexpr std::uint64_t kRefLog10Bits = 0x40026BB1BBB55516;  // ln 10
constexpr std::uint64_t kRefExp1Bits = 0x4005BF0A8B145769;   // e
constexpr std::uint64_t kRefPowerBits = 0x4415412427B83F20;  // 9.99 ** 20

// The seven checks in the order they run. Each miss limit is the tolerance over one unit in
// the last place of the reference, rounded down: 2^-53 below 1, 2^-52 for the tangent, 2^-51
// for ln 10 and e, and 2^14 for the power, whose every miss fails.
constexpr std::array kChecks = std::to_array<SelfTestCheck>({
    {"sine", FloatOperation::Sine, kOneBits, 0, kRefSin1Bits, 9, "PASSED SINE TEST",
     "SINE TEST FAILED difference = "},
    {"cosine", FloatOperation::Cosine, kOneBits, 0, kRefCos1Bits, 9, "PASSED COSINE TEST",
     "COSINE TEST FAILED difference = "},
    {"tangent", FloatOperation::Tangent, kOneBits, 0, kRefTan1Bits, 4, "PASSED TANGENT TEST",
     "TANGENT TEST FAILED difference = "},
    {"arctangent", FloatOperation::Arctangent, kOneBits, 0, kRefAtn1Bits, 9,
     "PASSED ARCTANGENT TEST", "ARCTANGENT TEST FAILED difference = "},
    {"natural log", FloatOperation::NaturalLog, kTenBits, 0, kRefLog10Bits, 2,
     "PASSED NATURAL LOG TEST", "NATURAL LOG TEST FAILED difference = "},
    {"exponent", FloatOperation::Exponential, kOneBits, 0, kRefExp1Bits, 2, "PASSED EXPONENT TEST",
     "EXPONENT TEST FAILED difference = "},
    {"power", FloatOperation::Power, kBaseBits, kTwentyBits, kRefPowerBits, 0, "PASSED POWER TEST",
     "POWER TEST FAILED difference = "},
});

}  // namespace

std::span<const SelfTestCheck> SelfTestChecks() {
  return kChecks;
}

FloatCase SelfTestCase(const SelfTestCheck& check) {
  return {check.name,     check.operation, Precision::Double,
          check.argument, check.exponent,  check.reference};
}

SelfTestOutcome JudgeSelfTestCheck(const FloatUnit& unit, const SelfTestCheck& check,
                                   Double tolerance) {
  SelfTestOutcome outcome;
  outcome.value = DoubleFromBits(EvaluateFloatCase(unit, SelfTestCase(check)));
  outcome.difference =
      unit.AbsoluteDouble(unit.SubtractDouble(outcome.value, DoubleFromBits(check.reference)));
  outcome.passed = unit.CompareDouble(outcome.difference, tolerance) != Ordering::Greater;
  return outcome;
}

}  // namespace torvanix
