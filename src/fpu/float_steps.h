// The pieces every operation's sequence shares, on any unit: the exact fractions of Pi64
// the reductions use, the sign test on the unit, and the tests on an operand's bits.
#pragma once

#include "base/ieee.h"
#include "base/types.h"
#include "fpu/extended_unit.h"

namespace torvanix::float_steps {

// Multipliers for exact scaling by powers of two, loaded from memory like an operand.
inline constexpr Single kHalf = SingleFromBits(0x3F000000);     // 0.5
inline constexpr Single kQuarter = SingleFromBits(0x3E800000);  // 0.25

// Pi64 / 2 and Pi64 / 4: the same significand as Pi64, so both are exact.
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value HalfOf(typename U::Value x) {
  return U::Multiply(x, kHalf);
}
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value QuarterOf(typename U::Value x) {
  return U::Multiply(x, kQuarter);
}

// True when x lies below zero; -0 and NaNs are not below.
template <ExtendedUnit U>
[[gnu::always_inline]] inline bool IsNegative(typename U::Value x) {
  return U::IsAbove(U::LoadZero(), x);
}

// True when the operand's sign bit is set, -0 and negative NaNs included.
[[gnu::always_inline]] inline bool HasSignBit(const Single& x) {
  return (SingleBits(x) & SingleFormat::kSignBit) != 0;
}
[[gnu::always_inline]] inline bool HasSignBit(const Double& x) {
  return (DoubleBits(x) & DoubleFormat::kSignBit) != 0;
}

// True when the operand is an infinity of either sign.
[[gnu::always_inline]] inline bool IsInfinite(const Single& x) {
  return (SingleBits(x) & ~SingleFormat::kSignBit) == SingleFormat::kPositiveInfinity;
}
[[gnu::always_inline]] inline bool IsInfinite(const Double& x) {
  return (DoubleBits(x) & ~DoubleFormat::kSignBit) == DoubleFormat::kPositiveInfinity;
}

}  // namespace torvanix::float_steps
