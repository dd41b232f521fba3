// The exponential and the natural logarithm on the x87, and the 2-to-the-t procedure that
// the exponential and the power share.
#pragma once

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// 2 to the t: F2XM1 on the fraction's magnitude, the reciprocal for a negative fraction,
// FSCALE by the integer part. An infinite t leaves inf - inf in the fraction, whose magnitude
// is the NaN with the sign bit clear, and that NaN runs through to the result.
[[gnu::always_inline]] inline Extended TwoToThe(Extended t) {
  // Step 1: n = t rounded to nearest even; f = t - n is exact and within [-1/2, 1/2].
  const Extended n = x87::RoundToInteger(t);
  const Extended f = x87::Subtract(t, n);
  // Step 2: g = 2^|f| - 1, then + 1.
  Extended g = x87::Add(x87::TwoToXMinusOne(x87::Absolute(f)), x87::LoadOne());
  // Step 3: 2^f = 1 / 2^|f| below zero.
  if (IsNegative(f)) g = x87::Divide(x87::LoadOne(), g);
  // Step 4: times 2^n; beyond the Extended range this gives an infinity or tends to zero.
  return x87::Scale(g, n);
}

// e to the x as 2 to the (x times Log2e64); no limit on x.
template <typename T>
[[gnu::always_inline]] inline T ExponentialOnUnit(const T& x) {
  x87::Reset();
  const Extended value = x87::Load(x);
  return Deliver<T>(TwoToThe(x87::Multiply(value, x87::LoadLog2e())));
}

// ln x as LnTwo64 times log2 x in one step, LnTwo64 being 1 / Log2e64 rounded to Extended.
[[gnu::always_inline]] inline Extended NaturalLogOf(Extended x) {
  const Extended lnTwo = x87::Divide(x87::LoadOne(), x87::LoadLog2e());
  return x87::YLog2X(lnTwo, x);
}

// ln x rounded to T; 0 for a negative x, -inf for a zero. The 0 is made on the unit, so
// that both paths end in the one store, straight into the caller's variable.
template <typename T>
[[gnu::always_inline]] inline T NaturalLogOnUnit(const T& x) {
  x87::Reset();
  const Extended value = x87::Load(x);
  return Deliver<T>(IsNegative(value) ? x87::LoadZero() : NaturalLogOf(value));
}

}  // namespace float_steps

// Returns e to the x on the x87 rounded to Single; the NaN 7FC00000 for an infinite x.
[[gnu::always_inline]] inline Single ExponentialSingle(const Single& x) {
  return float_steps::ExponentialOnUnit(x);
}
// Returns e to the x on the x87 rounded to Double; the NaN 7FF8000000000000 for an infinite x.
[[gnu::always_inline]] inline Double ExponentialDouble(const Double& x) {
  return float_steps::ExponentialOnUnit(x);
}
// Returns ln x on the x87 rounded to Single; 0 below zero, -inf at zero.
[[gnu::always_inline]] inline Single NaturalLogSingle(const Single& x) {
  return float_steps::NaturalLogOnUnit(x);
}
// Returns ln x on the x87 rounded to Double; 0 below zero, -inf at zero.
[[gnu::always_inline]] inline Double NaturalLogDouble(const Double& x) {
  return float_steps::NaturalLogOnUnit(x);
}

}  // namespace torvanix
