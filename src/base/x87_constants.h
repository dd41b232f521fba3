// The numbers the x87 family fixes for every unit of it, each defined once with its meaning.
#pragma once

namespace torvanix {

// One FPREM step finishes the remainder when the operands' exponents lie less than this far
// apart.
inline constexpr int kCompleteStepGap = 64;
// Further apart, by D binades, a step is partial: it develops N bits of the quotient, N
// chosen by the maker from 32 to 63 (the manuals leave it to the implementation), and leaves
// a remainder below the divisor times 2^(D - N) for the steps after it.
inline constexpr int kFewestPartialStepBits = 32;
inline constexpr int kMostPartialStepBits = 63;

}  // namespace torvanix
