// x to the y on the x87, always through y times log2 x and 2 to the t.
#pragma once

#include "fpu/float_exp_log.h"

namespace torvanix {

namespace float_steps {

// True when the integer k is odd; an infinity or any k beyond 2 to the 64 counts as even.
[[gnu::always_inline]] inline bool IsOddInteger(Extended k) {
  const Extended half = HalfOf(k);
  return !x87::IsEqual(x87::RoundToInteger(half), half);
}

// x to the y. A zero base gives 1 for a zero exponent and 0 otherwise; a negative base needs
// an integer exponent (else 0) and flips the sign of the result for an odd one.
[[gnu::always_inline]] inline Extended PowerOf(Extended x, Extended y) {
  // Step 1: the zero base.
  if (x87::IsEqual(x, x87::LoadZero())) {
    return x87::IsEqual(y, x87::LoadZero()) ? x87::LoadOne() : x87::LoadZero();
  }
  // Step 2: the negative base, with k = y rounded to nearest even.
  bool negate = false;
  if (IsNegative(x)) {
    const Extended k = x87::RoundToInteger(y);
    if (!x87::IsEqual(k, y)) return x87::LoadZero();
    negate = IsOddInteger(k);
    x = x87::Absolute(x);
  }
  // Step 3: t = y log2 x in one rounding; step 4: 2 to the t.
  const Extended value = TwoToThe(x87::YLog2X(y, x));
  return negate ? x87::ChangeSign(value) : value;
}

// x to the y rounded to T. The fixed results 1 and 0 are made on the unit too, so that every
// path ends in the one store, which then goes straight to the caller's variable.
template <typename T>
[[gnu::always_inline]] inline T PowerOnUnit(const T& base, const T& exponent) {
  x87::Reset();
  const Extended x = x87::Load(base);
  const Extended y = x87::Load(exponent);
  return Deliver<T>(PowerOf(x, y));
}

}  // namespace float_steps

// Returns base to the exponent on the x87 rounded to Single.
[[gnu::always_inline]] inline Single PowerSingle(const Single& base, const Single& exponent) {
  return float_steps::PowerOnUnit(base, exponent);
}
// Returns base to the exponent on the x87 rounded to Double.
[[gnu::always_inline]] inline Double PowerDouble(const Double& base, const Double& exponent) {
  return float_steps::PowerOnUnit(base, exponent);
}

}  // namespace torvanix
