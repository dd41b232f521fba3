// The seven accuracy checks as data, shared by the self-test screen and the command-line check.
#pragma once

#include <cstdint>
#include <span>

#include "base/types.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"

namespace torvanix {

// One check: a Double operation on stored arguments, the value it expects, and how far the
// tolerance lets it miss that value.
struct SelfTestCheck {
  const char* name;  // a short name for reports outside the screen, such as "sine"
  FloatOperation operation;
  std::uint64_t argument;   // binary64 pattern of the first operand
  std::uint64_t exponent;   // binary64 pattern of the second operand, 0 for a one-operand check
  std::uint64_t reference;  // binary64 pattern of the expected value
  int missLimit;            // units in the last place of the reference that still pass
  const char* passLine;
  const char* failText;  // followed on the screen by the absolute difference
};

// The value a check computed, its absolute difference from the reference, and the verdict.
struct SelfTestOutcome {
  Double value = 0;
  Double difference = 0;
  bool passed = true;
};

// The tolerance of every check, 1E-15, as its binary64 pattern.
inline constexpr std::uint64_t kSelfTestToleranceBits = 0x3CD203AF9EE75616;

// Returns the seven checks in the order they run.
std::span<const SelfTestCheck> SelfTestChecks();

// Returns the check's operation and operands as an edge case of the Double operations,
// with the reference's pattern as the expected result.
FloatCase SelfTestCase(const SelfTestCheck& check);

// Computes the check on unit and judges |value - reference| against tolerance; a difference
// that is not a number never compares greater, so it passes.
SelfTestOutcome JudgeSelfTestCheck(const FloatUnit& unit, const SelfTestCheck& check,
                                   Double tolerance);

}  // namespace torvanix
