// The pieces every x87 operation shares: delivery to Single or Double and the exact
// fractions of Pi64 the reductions use.
#pragma once

#include "base/types.h"
#include "fpu/x87.h"

namespace torvanix::float_steps {

using x87::Extended;

// Multipliers for exact scaling by powers of two.
inline constexpr Single kHalf = 0.5F;      // 3F000000
inline constexpr Single kQuarter = 0.25F;  // 3E800000

// Rounds the final Extended value to T, to nearest even (the unit's mode after the reset).
// The conversion is the compiler's own FSTP m32 or m64, the same instruction as x87::Store;
// through the wrapper the result landed in a local that was then copied, where the compiler
// stores it straight into the caller's variable, so a timed loop costs no extra load and store.
template <typename T>
[[gnu::always_inline]] inline T Deliver(Extended value) {
  return static_cast<T>(value);
}

// Pi64 / 2 and Pi64 / 4: the same significand as Pi64, so both are exact.
[[gnu::always_inline]] inline Extended HalfOf(Extended x) {
  return x87::Multiply(x, kHalf);
}
[[gnu::always_inline]] inline Extended QuarterOf(Extended x) {
  return x87::Multiply(x, kQuarter);
}

// True when x lies below zero; -0 and NaNs are not below.
[[gnu::always_inline]] inline bool IsNegative(Extended x) {
  return x87::IsAbove(x87::LoadZero(), x);
}

}  // namespace torvanix::float_steps
