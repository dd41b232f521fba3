// The arctangent on the x87, from -Pi64 / 2 to Pi64 / 2, in three ranges of |x|.
#pragma once

#include <cmath>

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// atan a for a = |x|: a itself for a zero, Pi64 / 4 at 1, FPATAN(a over 1) below 1, and
// Pi64 / 2 - FPATAN(1 over a) above 1 (Pi64 / 2 for an infinity).
[[gnu::always_inline]] inline Extended ArctangentOfMagnitude(Extended a) {
  if (x87::IsEqual(a, x87::LoadZero())) return a;
  const Extended one = x87::LoadOne();
  // Kept as its own path: it is the one the standard operand 1 times in the benchmarks.
  if (x87::IsEqual(a, one)) return QuarterOf(x87::LoadPi());
  if (x87::IsAbove(one, a)) return x87::PartialArctangent(a, one);
  return x87::Subtract(HalfOf(x87::LoadPi()), x87::PartialArctangent(one, a));
}

// atan x, odd in x, so a zero keeps its sign. Every path ends in the one store, which then
// goes straight to the caller's variable.
template <typename T>
[[gnu::always_inline]] inline T ArctangentOnUnit(const T& x) {
  x87::Reset();
  const Extended result = ArctangentOfMagnitude(x87::Absolute(x87::Load(x)));
  return Deliver<T>(std::signbit(x) ? x87::ChangeSign(result) : result);
}

}  // namespace float_steps

// Returns the arctangent of x on the x87 rounded to Single.
[[gnu::always_inline]] inline Single ArctangentSingle(const Single& x) {
  return float_steps::ArctangentOnUnit(x);
}
// Returns the arctangent of x on the x87 rounded to Double.
[[gnu::always_inline]] inline Double ArctangentDouble(const Double& x) {
  return float_steps::ArctangentOnUnit(x);
}

}  // namespace torvanix
