#include "selftest/self_test_checks.h"

#include <array>

namespace torvanix {

namespace {

// The stored arguments of the checks, as binary64 patterns.
constexpr std::uint64_t kOneBits = 0x3FF0000000000000;     // 1
constexpr std::uint64_t kTenBits = 0x4024000000000000;     // 10
constexpr std::uint64_t kBaseBits = 0x4023FAE147AE147B;    // the Double nearest 9.99
constexpr std::uint64_t kTwentyBits = 0x4034000000000000;  // 20

// The seven checks in the order they run.
constexpr std::array kChecks = std::to_array<SelfTestCheck>({
    {"sine", FloatOperation::Sine, kOneBits, 0, &ProgramState::RefSin1, "PASSED SINE TEST",
     "SINE TEST FAILED difference = "},
    {"cosine", FloatOperation::Cosine, kOneBits, 0, &ProgramState::RefCos1, "PASSED COSINE TEST",
     "COSINE TEST FAILED difference = "},
    {"tangent", FloatOperation::Tangent, kOneBits, 0, &ProgramState::RefTan1, "PASSED TANGENT TEST",
     "TANGENT TEST FAILED difference = "},
    {"arctangent", FloatOperation::Arctangent, kOneBits, 0, &ProgramState::RefAtn1,
     "PASSED ARCTANGENT TEST", "ARCTANGENT TEST FAILED difference = "},
    {"natural log", FloatOperation::NaturalLog, kTenBits, 0, &ProgramState::RefLog10,
     "PASSED NATURAL LOG TEST", "NATURAL LOG TEST FAILED difference = "},
    {"exponent", FloatOperation::Exponential, kOneBits, 0, &ProgramState::RefExp1,
     "PASSED EXPONENT TEST", "EXPONENT TEST FAILED difference = "},
    {"power", FloatOperation::Power, kBaseBits, kTwentyBits, &ProgramState::RefPower,
     "PASSED POWER TEST", "POWER TEST FAILED difference = "},
});

}  // namespace

std::span<const SelfTestCheck> SelfTestChecks() {
  return kChecks;
}

FloatCase SelfTestCase(const SelfTestCheck& check, const ProgramState& vars) {
  return {check.name,     check.operation, Precision::Double,
          check.argument, check.exponent,  DoubleBits(vars.*check.reference)};
}

SelfTestOutcome JudgeSelfTestCheck(const FloatUnit& unit, const SelfTestCheck& check,
                                   const ProgramState& vars) {
  SelfTestOutcome outcome;
  outcome.value = DoubleFromBits(EvaluateFloatCase(unit, SelfTestCase(check, vars)));
  outcome.difference =
      unit.AbsoluteDouble(unit.SubtractDouble(outcome.value, vars.*check.reference));
  outcome.passed = unit.CompareDouble(outcome.difference, vars.Tolerance) != Ordering::Greater;
  return outcome;
}

}  // namespace torvanix
