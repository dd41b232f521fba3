// x to the y on any unit, always through y times log2 x and 2 to the t.
#pragma once

#include "fpu/float_exp_log.h"

namespace torvanix {

namespace float_steps {

// True when the integer k is odd; an infinity or any k beyond 2 to the 64 counts as even.
template <ExtendedUnit U>
[[gnu::always_inline]] inline bool IsOddInteger(typename U::Value k) {
  const typename U::Value half = HalfOf<U>(k);
  return !U::IsEqual(U::RoundToInteger(half), half);
}

// x to the y. A zero base gives 1 for a zero exponent and 0 otherwise; a negative base needs
// an integer exponent (else 0) and flips the sign of the result for an odd one.
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value PowerOf(typename U::Value x, typename U::Value y) {
  using Value = typename U::Value;
  // Step 1: the zero base.
  if (U::IsEqual(x, U::LoadZero())) {
    return U::IsEqual(y, U::LoadZero()) ? U::LoadOne() : U::LoadZero();
  }
  // Step 2: the negative base, with k = y rounded to nearest even.
  bool negate = false;
  if (IsNegative<U>(x)) {
    const Value k = U::RoundToInteger(y);
    if (!U::IsEqual(k, y)) return U::LoadZero();
    negate = IsOddInteger<U>(k);
    x = U::Absolute(x);
  }
  // Step 3: t = y log2 x in one rounding; step 4: 2 to the t.
  const Value value = TwoToThe<U>(U::YLog2X(y, x));
  return negate ? U::ChangeSign(value) : value;
}

// x to the y rounded to T. The fixed results 1 and 0 are made on the unit too, so that every
// path ends in the one store.
template <ExtendedUnit U, typename T>
[[gnu::always_inline]] inline void PowerOnUnit(const T& base, const T& exponent, T& result) {
  U::Reset();
  const typename U::Value x = U::Load(base);
  const typename U::Value y = U::Load(exponent);
  U::Store(PowerOf<U>(x, y), result);
}

}  // namespace float_steps

// Stores base to the exponent on unit U rounded to Single into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void PowerSingle(const Single& base, const Single& exponent,
                                               Single& result) {
  float_steps::PowerOnUnit<U>(base, exponent, result);
}
// Stores base to the exponent on unit U rounded to Double into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void PowerDouble(const Double& base, const Double& exponent,
                                               Double& result) {
  float_steps::PowerOnUnit<U>(base, exponent, result);
}

}  // namespace torvanix
