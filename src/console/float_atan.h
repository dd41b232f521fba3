// The arctangent on the x87, from -Pi64 / 2 to Pi64 / 2, in three ranges of |x|.
#pragma once

#include <cmath>

#include "console/float_steps.h"

namespace torvanix {

namespace float_steps {

// atan x: x itself for a zero, Pi64 / 4 at |x| = 1, FPATAN(|x| over 1) below 1, and
// Pi64 / 2 - FPATAN(1 over |x|) above 1 (Pi64 / 2 for an infinity); odd in x.
template <typename T>
[[gnu::always_inline]] inline T ArctangentOnUnit(const T& x) {
  x87::Reset();
  const Extended value = x87::Load(x);
  if (x87::IsEqual(value, x87::LoadZero())) return x;
  const Extended a = x87::Absolute(value);
  const Extended one = x87::LoadOne();
  Extended result;
  if (x87::IsEqual(a, one)) {
    result = QuarterOf(x87::LoadPi());
  } else if (x87::IsAbove(one, a)) {
    result = x87::PartialArctangent(a, one);
  } else {
    result = x87::Subtract(HalfOf(x87::LoadPi()), x87::PartialArctangent(one, a));
  }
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
