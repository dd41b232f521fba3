// How many steps the loops of the argument reduction may take, so that a unit whose
// remainder never completes, or is wrong, cannot keep an operation from returning.
#pragma once

#include "base/ieee.h"

namespace torvanix {

// One FPREM step finishes the remainder when the operands' exponents lie less than this far
// apart.
inline constexpr int kCompleteStepGap = 64;
// Further apart, by D binades, a step is partial: it develops N bits of the quotient, N
// chosen by the maker from 32 to 63 (the manuals leave it to the implementation), and leaves
// a remainder below the divisor times 2^(D - N) for the steps after it.
inline constexpr int kFewestPartialStepBits = 32;
inline constexpr int kMostPartialStepBits = 63;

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
