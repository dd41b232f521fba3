// Sine, cosine and tangent on any unit, with the argument reduced by Pi64 throughout.
#pragma once

#include "fpu/float_steps.h"
#include "fpu/reduction_bounds.h"

namespace torvanix {

namespace float_steps {

// Forms the pair for a from 0 to Pi64 / 2, halfPi and quarterPi being Pi64 / 2 and / 4.
// No a equals Pi64 / 4, an odd multiple of 2^-64: a Single or Double near it is a multiple of
// 2^-53, and the reductions by 2 x Pi64 and by Pi64 / 2 keep a multiple of 2^-63, so the pair
// (1, 1) that a would have there is never formed.
template <ExtendedUnit U, typename Value = typename U::Value>
[[gnu::always_inline]] inline TangentPair<Value> PairForReduced(Value a, Value halfPi,
                                                                Value quarterPi) {
  if (U::IsAbove(a, quarterPi)) {
    // The tangent of the complement, with X and Y swapped; the subtraction is exact.
    const auto pair = U::PartialTangent(U::Subtract(halfPi, a));
    return {pair.y, pair.x};
  }
  if (U::IsEqual(a, U::LoadZero())) return {U::LoadOne(), U::LoadZero()};
  const auto pair = U::PartialTangent(a);
  return {pair.x, pair.y};
}

// Reduces a = |x| by Pi64 and returns the pair of the reduced argument, turned into the
// quadrant of the original one. Both loops stop at the most steps any Double argument needs,
// so a unit whose remainder never completes, or comes out wrong, cannot keep the operation
// from returning: it goes on with what it has.
template <ExtendedUnit U, typename Value = typename U::Value>
[[gnu::always_inline]] inline TangentPair<Value> ReducedPair(Value a) {
  // Step 1: the remainder by 2 x Pi64 (exact), one FPREM step at a time while C2 reports it
  // partial; below 2 x Pi64 the first step leaves a unchanged.
  const Value pi = U::LoadPi();
  const Value twoPi = U::Add(pi, pi);
  bool incomplete = true;
  for (int step = 0; incomplete && step < kMostRemainderSteps; ++step) {
    a = U::PartialRemainder(a, twoPi, incomplete);
  }
  // Step 2: whole quarter turns of Pi64 / 2, counted in quadrant.
  const Value halfPi = HalfOf<U>(pi);
  int quadrant = 0;
  while (quadrant < kMostQuarterTurns && U::IsAbove(a, halfPi)) {
    a = U::Subtract(a, halfPi);
    ++quadrant;
  }
  // Step 3: the pair for what is left, then the quadrant's rotation.
  const TangentPair<Value> pair = PairForReduced<U>(a, halfPi, QuarterOf<U>(pi));
  switch (quadrant) {
    case 1:
      return {U::ChangeSign(pair.y), pair.x};
    case 2:
      return {U::ChangeSign(pair.x), U::ChangeSign(pair.y)};
    case 3:
      return {pair.y, U::ChangeSign(pair.x)};
    default:
      return pair;
  }
}

// sqrt(X*X + Y*Y), formed in this order with each step rounded.
template <ExtendedUnit U, typename Value = typename U::Value>
[[gnu::always_inline]] inline Value Hypotenuse(const TangentPair<Value>& pair) {
  const Value xx = U::Square(pair.x);
  const Value yy = U::Square(pair.y);
  return U::SquareRoot(U::Add(xx, yy));
}

enum class TrigFunction { Sine, Cosine, Tangent };

// One of the three functions of a finite value; negative says whether its sign bit is set.
template <ExtendedUnit U, TrigFunction function, typename Value = typename U::Value>
[[gnu::always_inline]] inline Value TrigOfFinite(Value value, bool negative) {
  const TangentPair<Value> pair = ReducedPair<U>(U::Absolute(value));
  Value result;
  if constexpr (function == TrigFunction::Tangent) {
    result = U::Divide(pair.y, pair.x);
  } else if constexpr (function == TrigFunction::Sine) {
    result = U::Divide(pair.y, Hypotenuse<U>(pair));
  } else {
    result = U::Divide(pair.x, Hypotenuse<U>(pair));
  }
  // Sine and tangent are odd functions; the cosine keeps its sign.
  if (function != TrigFunction::Cosine && negative) result = U::ChangeSign(result);
  return result;
}

// One of the three functions of x. An infinite x has no remainder to reduce and gives the
// default NaN in all three, made on the unit as inf - inf so that every path ends in the one
// store.
template <ExtendedUnit U, TrigFunction function, typename T>
[[gnu::always_inline]] inline void TrigOnUnit(const T& x, T& result) {
  U::Reset();
  const typename U::Value value = U::Load(x);
  U::Store(
      IsInfinite(x) ? U::Subtract(value, value) : TrigOfFinite<U, function>(value, HasSignBit(x)),
      result);
}

}  // namespace float_steps

// Stores the sine of x on unit U rounded to Single into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SineSingle(const Single& x, Single& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Sine>(x, result);
}
// Stores the cosine of x on unit U rounded to Single into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void CosineSingle(const Single& x, Single& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Cosine>(x, result);
}
// Stores the tangent of x on unit U rounded to Single into result; finite for a finite x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void TangentSingle(const Single& x, Single& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Tangent>(x, result);
}
// Stores the sine of x on unit U rounded to Double into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SineDouble(const Double& x, Double& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Sine>(x, result);
}
// Stores the cosine of x on unit U rounded to Double into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void CosineDouble(const Double& x, Double& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Cosine>(x, result);
}
// Stores the tangent of x on unit U rounded to Double into result; finite for a finite x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void TangentDouble(const Double& x, Double& result) {
  float_steps::TrigOnUnit<U, float_steps::TrigFunction::Tangent>(x, result);
}

}  // namespace torvanix
