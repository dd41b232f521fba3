// The exponential and the natural logarithm on any unit, and the 2-to-the-t procedure that
// the exponential and the power share.
#pragma once

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// 2 to the t: F2XM1 on the fraction's magnitude, the reciprocal for a negative fraction,
// FSCALE by the integer part. An infinite t leaves inf - inf in the fraction, whose magnitude
// is the NaN with the sign bit clear, and that NaN runs through to the result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value TwoToThe(typename U::Value t) {
  using Value = typename U::Value;
  // Step 1: n = t rounded to nearest even; f = t - n is exact and within [-1/2, 1/2].
  const Value n = U::RoundToInteger(t);
  const Value f = U::Subtract(t, n);
  // Step 2: g = 2^|f| - 1, then + 1.
  Value g = U::Add(U::TwoToXMinusOne(U::Absolute(f)), U::LoadOne());
  // Step 3: 2^f = 1 / 2^|f| below zero.
  if (IsNegative<U>(f)) g = U::Divide(U::LoadOne(), g);
  // Step 4: times 2^n; beyond the Extended range this gives an infinity or tends to zero.
  return U::Scale(g, n);
}

// e to the x as 2 to the (x times Log2e64); no limit on x.
template <ExtendedUnit U, typename T>
[[gnu::always_inline]] inline void ExponentialOnUnit(const T& x, T& result) {
  U::Reset();
  const typename U::Value value = U::Load(x);
  U::Store(TwoToThe<U>(U::Multiply(value, U::LoadLog2e())), result);
}

// ln x as LnTwo64 times log2 x in one step, LnTwo64 being 1 / Log2e64 rounded to Extended.
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value NaturalLogOf(typename U::Value x) {
  const typename U::Value lnTwo = U::Divide(U::LoadOne(), U::LoadLog2e());
  return U::YLog2X(lnTwo, x);
}

// ln x rounded to T; 0 for a negative x, -inf for a zero. The 0 is made on the unit, so
// that both paths end in the one store.
template <ExtendedUnit U, typename T>
[[gnu::always_inline]] inline void NaturalLogOnUnit(const T& x, T& result) {
  U::Reset();
  const typename U::Value value = U::Load(x);
  U::Store(IsNegative<U>(value) ? U::LoadZero() : NaturalLogOf<U>(value), result);
}

}  // namespace float_steps

// Stores e to the x on unit U rounded to Single into result; the NaN 7FC00000 for an
// infinite x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void ExponentialSingle(const Single& x, Single& result) {
  float_steps::ExponentialOnUnit<U>(x, result);
}
// Stores e to the x on unit U rounded to Double into result; the NaN 7FF8000000000000 for
// an infinite x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void ExponentialDouble(const Double& x, Double& result) {
  float_steps::ExponentialOnUnit<U>(x, result);
}
// Stores ln x on unit U rounded to Single into result; 0 below zero, -inf at zero.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void NaturalLogSingle(const Single& x, Single& result) {
  float_steps::NaturalLogOnUnit<U>(x, result);
}
// Stores ln x on unit U rounded to Double into result; 0 below zero, -inf at zero.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void NaturalLogDouble(const Double& x, Double& result) {
  float_steps::NaturalLogOnUnit<U>(x, result);
}

}  // namespace torvanix
