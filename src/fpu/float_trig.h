// Sine, cosine and tangent on the x87, with the argument reduced by Pi64 throughout.
#pragma once

#include <cmath>

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// A pair (x, y) whose ratio y / x is the tangent of the reduced argument, turned into the
// quadrant of the original one.
struct TrigPair {
  Extended x;
  Extended y;
};

// Forms the pair for a from 0 to Pi64 / 2, halfPi and quarterPi being Pi64 / 2 and / 4.
// No a equals Pi64 / 4, an odd multiple of 2^-64: a Single or Double near it is a multiple of
// 2^-53, and the reductions by 2 x Pi64 and by Pi64 / 2 keep a multiple of 2^-63, so the pair
// (1, 1) that a would have there is never formed.
[[gnu::always_inline]] inline TrigPair PairForReduced(Extended a, Extended halfPi,
                                                      Extended quarterPi) {
  if (x87::IsAbove(a, quarterPi)) {
    // The tangent of the complement, with X and Y swapped; the subtraction is exact.
    const x87::TangentPair pair = x87::PartialTangent(x87::Subtract(halfPi, a));
    return {pair.y, pair.x};
  }
  if (x87::IsEqual(a, x87::LoadZero())) return {x87::LoadOne(), x87::LoadZero()};
  const x87::TangentPair pair = x87::PartialTangent(a);
  return {pair.x, pair.y};
}

// Reduces a = |x| by Pi64 and returns the pair turned into its quadrant.
[[gnu::always_inline]] inline TrigPair ReducedPair(Extended a) {
  // Step 1: the remainder by 2 x Pi64 (exact); below 2 x Pi64 it leaves a unchanged.
  const Extended pi = x87::LoadPi();
  a = x87::Remainder(a, x87::Add(pi, pi));
  // Step 2: whole quarter turns of Pi64 / 2, counted in quadrant.
  const Extended halfPi = HalfOf(pi);
  int quadrant = 0;
  while (x87::IsAbove(a, halfPi)) {
    a = x87::Subtract(a, halfPi);
    ++quadrant;
  }
  // Step 3: the pair for what is left, then the quadrant's rotation.
  const TrigPair pair = PairForReduced(a, halfPi, QuarterOf(pi));
  switch (quadrant) {
    case 1:
      return {x87::ChangeSign(pair.y), pair.x};
    case 2:
      return {x87::ChangeSign(pair.x), x87::ChangeSign(pair.y)};
    case 3:
      return {pair.y, x87::ChangeSign(pair.x)};
    default:
      return pair;
  }
}

// sqrt(X*X + Y*Y), formed in this order with each step rounded.
[[gnu::always_inline]] inline Extended Hypotenuse(const TrigPair& pair) {
  const Extended xx = x87::Square(pair.x);
  const Extended yy = x87::Square(pair.y);
  return x87::SquareRoot(x87::Add(xx, yy));
}

enum class TrigFunction { Sine, Cosine, Tangent };

// One of the three functions of a finite value; negative says whether its sign bit is set.
template <TrigFunction function>
[[gnu::always_inline]] inline Extended TrigOfFinite(Extended value, bool negative) {
  const TrigPair pair = ReducedPair(x87::Absolute(value));
  Extended result;
  if constexpr (function == TrigFunction::Tangent) {
    result = x87::Divide(pair.y, pair.x);
  } else if constexpr (function == TrigFunction::Sine) {
    result = x87::Divide(pair.y, Hypotenuse(pair));
  } else {
    result = x87::Divide(pair.x, Hypotenuse(pair));
  }
  // Sine and tangent are odd functions; the cosine keeps its sign.
  if (function != TrigFunction::Cosine && negative) result = x87::ChangeSign(result);
  return result;
}

// One of the three functions of x. An infinite x has no remainder to reduce and gives the
// default NaN in all three, made on the unit as inf - inf so that every path ends in the one
// store, which then goes straight to the caller's variable.
template <typename T, TrigFunction function>
[[gnu::always_inline]] inline T TrigOnUnit(const T& x) {
  x87::Reset();
  const Extended value = x87::Load(x);
  const Extended result =
      std::isinf(x) ? x87::Subtract(value, value) : TrigOfFinite<function>(value, std::signbit(x));
  return Deliver<T>(result);
}

}  // namespace float_steps

// Returns the sine of x on the x87 rounded to Single.
[[gnu::always_inline]] inline Single SineSingle(const Single& x) {
  return float_steps::TrigOnUnit<Single, float_steps::TrigFunction::Sine>(x);
}
// Returns the cosine of x on the x87 rounded to Single.
[[gnu::always_inline]] inline Single CosineSingle(const Single& x) {
  return float_steps::TrigOnUnit<Single, float_steps::TrigFunction::Cosine>(x);
}
// Returns the tangent of x on the x87 rounded to Single; finite for every finite x.
[[gnu::always_inline]] inline Single TangentSingle(const Single& x) {
  return float_steps::TrigOnUnit<Single, float_steps::TrigFunction::Tangent>(x);
}
// Returns the sine of x on the x87 rounded to Double.
[[gnu::always_inline]] inline Double SineDouble(const Double& x) {
  return float_steps::TrigOnUnit<Double, float_steps::TrigFunction::Sine>(x);
}
// Returns the cosine of x on the x87 rounded to Double.
[[gnu::always_inline]] inline Double CosineDouble(const Double& x) {
  return float_steps::TrigOnUnit<Double, float_steps::TrigFunction::Cosine>(x);
}
// Returns the tangent of x on the x87 rounded to Double; finite for every finite x.
[[gnu::always_inline]] inline Double TangentDouble(const Double& x) {
  return float_steps::TrigOnUnit<Double, float_steps::TrigFunction::Tangent>(x);
}

}  // namespace torvanix
