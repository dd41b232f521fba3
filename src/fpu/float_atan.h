// The arctangent on any unit, from -Pi64 / 2 to Pi64 / 2, in three ranges of |x|.
#pragma once

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// atan a for a = |x|: a itself for a zero, Pi64 / 4 at 1, FPATAN(a over 1) below 1, and
// Pi64 / 2 - FPATAN(1 over a) above 1 (Pi64 / 2 for an infinity).
template <ExtendedUnit U>
[[gnu::always_inline]] inline typename U::Value ArctangentOfMagnitude(typename U::Value a) {
  if (U::IsEqual(a, U::LoadZero())) return a;
  const typename U::Value one = U::LoadOne();
  // Kept as its own path: it is the one the standard operand 1 times in the benchmarks.
  if (U::IsEqual(a, one)) return QuarterOf<U>(U::LoadPi());
  if (U::IsAbove(one, a)) return U::PartialArctangent(a, one);
  return U::Subtract(HalfOf<U>(U::LoadPi()), U::PartialArctangent(one, a));
}

// atan x, odd in x, so a zero keeps its sign. Every path ends in the one store.
template <ExtendedUnit U, typename T>
[[gnu::always_inline]] inline void ArctangentOnUnit(const T& x, T& result) {
  U::Reset();
  const typename U::Value magnitude = ArctangentOfMagnitude<U>(U::Absolute(U::Load(x)));
  U::Store(HasSignBit(x) ? U::ChangeSign(magnitude) : magnitude, result);
}

}  // namespace float_steps

// Stores the arctangent of x on unit U rounded to Single into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void ArctangentSingle(const Single& x, Single& result) {
  float_steps::ArctangentOnUnit<U>(x, result);
}
// Stores the arctangent of x on unit U rounded to Double into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void ArctangentDouble(const Double& x, Double& result) {
  float_steps::ArctangentOnUnit<U>(x, result);
}

}  // namespace torvanix
