// How many steps the loops of the argument reduction may take, so that a unit whose
// remainder never completes, or is wrong, cannot keep an operation from returning.
#pragma once

#include "base/ieee.h"
#include "base/x87_constants.h"

namespace torvanix {

// Returns how many FPREM steps finish a remainder whose operands' exponents lie gap apart.
// Counting the fewest bits a partial step may develop bounds every unit of the family.
constexpr int MostRemainderSteps(int gap) {
  int steps = 1;  // the last, complete step
  for (; gap >= kCompleteStepGap; gap -= kFewestPartialStepBits) ++steps;
  return steps;
}

// 2 x Pi64 = 6.28..., binary exponent 2; the largest Double has exponent 1023.
inline constexpr int kTwoPiExponent = 2;
inline constexpr int kLargestDoubleExponent = DoubleFormat::kBias;

// The most steps the reduction by 2 x Pi64 needs for any Double (so any Single) argument.
inline constexpr int kMostRemainderSteps =
    MostRemainderSteps(kLargestDoubleExponent - kTwoPiExponent);
static_assert(kMostRemainderSteps == 31, "30 partial steps from a gap of 1021, then one more");

// The most quarter turns of Pi64 / 2 taken off a remainder below 2 x Pi64: three leave less
// than Pi64 / 2 (each subtraction is exact or rounds by less than the margin left).
inline constexpr int kMostQuarterTurns = 3;

}  // namespace torvanix
