// The one-step operations on any unit: +, -, x, / and the square root in Single and Double,
// and the two steps of numeric entry, the decimal scale and the rounding to Single. Each
// stores its result into the caller's variable, so that on the x87 the one FSTP of the
// operation writes it there.
#pragma once

#include <array>
#include <bit>
#include <cassert>
#include <cstdint>

#include "base/exact_conversions.h"
#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

enum class Step { Add, Subtract, Multiply, Divide };

// a step b, with b read from memory as an operand (on the x87 the instruction converts it).
template <ExtendedUnit U, Step step, typename T>
[[gnu::always_inline]] inline typename U::Value Combine(typename U::Value a, const T& b) {
  if constexpr (step == Step::Add) return U::Add(a, b);
  if constexpr (step == Step::Subtract) return U::Subtract(a, b);
  if constexpr (step == Step::Multiply) return U::Multiply(a, b);
  if constexpr (step == Step::Divide) return U::Divide(a, b);
}

// Reset, load a, combine with b straight from memory, store: on the x87 the whole
// operation is FNINIT, FLD, the arithmetic instruction and FSTP.
template <ExtendedUnit U, Step step, typename T>
[[gnu::always_inline]] inline void CombineOnUnit(const T& a, const T& b, T& result) {
  U::Reset();
  const typename U::Value left = U::Load(a);
  U::Store(Combine<U, step>(left, b), result);
}

// The square root; a negative x, -inf included, gives 0 and -0 keeps its sign. The 0 is
// made on the unit, so that both paths end in the one store.
template <ExtendedUnit U, typename T>
[[gnu::always_inline]] inline void SquareRootOnUnit(const T& x, T& result) {
  U::Reset();
  const typename U::Value value = U::Load(x);
  U::Store(IsNegative<U>(value) ? U::LoadZero() : U::SquareRoot(value), result);
}

// 10 to the k for k from 0 to 10, each exact in a Double: built from the integer powers by
// ExactDoubleBits, with the first, second and last entries checked against their patterns.
inline constexpr std::array<Double, 11> kPowersOfTen = [] {
  std::array<Double, 11> powers{};
  std::uint64_t power = 1;
  for (Double& entry : powers) {
    entry = DoubleFromBits(ExactDoubleBits(power));
    power *= 10;
  }
  return powers;
}();
static_assert(DoubleBits(kPowersOfTen[0]) == 0x3FF0000000000000);   // 1
static_assert(DoubleBits(kPowersOfTen[1]) == 0x4024000000000000);   // 10
static_assert(DoubleBits(kPowersOfTen[10]) == 0x4202A05F20000000);  // 1E10

}  // namespace float_steps

// Stores a + b, computed on unit U and rounded to Single, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void AddSingle(const Single& a, const Single& b, Single& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Add>(a, b, result);
}
// Stores a - b, computed on unit U and rounded to Single, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SubtractSingle(const Single& a, const Single& b,
                                                  Single& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Subtract>(a, b, result);
}
// Stores a * b, computed on unit U and rounded to Single, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void MultiplySingle(const Single& a, const Single& b,
                                                  Single& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Multiply>(a, b, result);
}
// Stores a / b, computed on unit U and rounded to Single, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void DivideSingle(const Single& a, const Single& b, Single& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Divide>(a, b, result);
}
// Stores a + b, computed on unit U and rounded to Double, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void AddDouble(const Double& a, const Double& b, Double& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Add>(a, b, result);
}
// Stores a - b, computed on unit U and rounded to Double, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SubtractDouble(const Double& a, const Double& b,
                                                  Double& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Subtract>(a, b, result);
}
// Stores a * b, computed on unit U and rounded to Double, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void MultiplyDouble(const Double& a, const Double& b,
                                                  Double& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Multiply>(a, b, result);
}
// Stores a / b, computed on unit U and rounded to Double, into result.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void DivideDouble(const Double& a, const Double& b, Double& result) {
  float_steps::CombineOnUnit<U, float_steps::Step::Divide>(a, b, result);
}

// Stores the square root of x on unit U rounded to Single into result; 0 for a negative x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SquareRootSingle(const Single& x, Single& result) {
  float_steps::SquareRootOnUnit<U>(x, result);
}
// Stores the square root of x on unit U rounded to Double into result; 0 for a negative x.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void SquareRootDouble(const Double& x, Double& result) {
  float_steps::SquareRootOnUnit<U>(x, result);
}

// Stores value times 10 to the exponent (exponent > 0) or divided by 10 to the -exponent
// (exponent < 0), one Extended step on unit U rounded to Double, into result; |exponent|
// is at most 10.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void ScaleByPowerOfTen(const Double& value, int exponent,
                                                     Double& result) {
  assert(exponent >= -10 && exponent <= 10);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const Double& power = float_steps::kPowersOfTen[static_cast<std::size_t>(magnitude)];
  U::Reset();
  const typename U::Value scaled = U::Load(value);
  U::Store(exponent < 0 ? U::Divide(scaled, power) : U::Multiply(scaled, power), result);
}

// Stores value rounded to Single by unit U's store (FLD m64, FSTP m32) into result: to
// nearest even, beyond the range an infinity of its sign, below it a subnormal or a zero.
template <ExtendedUnit U>
[[gnu::always_inline]] inline void RoundToSingle(const Double& value, Single& result) {
  U::Reset();
  U::Store(U::Load(value), result);
}

}  // namespace torvanix
