// The one-step operations on the x87: +, -, x, / and the square root in Single and Double,
// and the two steps of numeric entry, the decimal scale and the rounding to Single.
#pragma once

#include <array>
#include <cassert>

#include "fpu/float_steps.h"

namespace torvanix {

namespace float_steps {

// Reset, load a, combine with b straight from memory (the instruction converts it exactly),
// deliver: the whole operation is FNINIT, FLD, the arithmetic instruction and FSTP.
template <typename T, Extended (*Combine)(Extended, const T&)>
[[gnu::always_inline]] inline T CombineOnUnit(const T& a, const T& b) {
  x87::Reset();
  const Extended left = x87::Load(a);
  return Deliver<T>(Combine(left, b));
}

// The square root; a negative x, -inf included, gives 0 and -0 keeps its sign. The 0 is
// made on the unit, so that both paths end in the one store, which then goes straight to
// the caller's variable (a return of T{0} made the compiler carry the result through a
// temporary and an SSE register).
template <typename T>
[[gnu::always_inline]] inline T SquareRootOnUnit(const T& x) {
  x87::Reset();
  const Extended value = x87::Load(x);
  return Deliver<T>(IsNegative(value) ? x87::LoadZero() : x87::SquareRoot(value));
}

// 10 to the k for k from 0 to 10, each exact in a Double (below 2 to the 53); built by
// integer multiplication, so every entry is exact by construction.
inline constexpr std::array<Double, 11> kPowersOfTen = [] {
  std::array<Double, 11> powers{};
  std::int64_t power = 1;
  for (Double& entry : powers) {
    entry = static_cast<Double>(power);
    power *= 10;
  }
  return powers;
}();

}  // namespace float_steps

// Returns a + b on the x87, rounded to Single.
[[gnu::always_inline]] inline Single AddSingle(const Single& a, const Single& b) {
  return float_steps::CombineOnUnit<Single, x87::Add>(a, b);
}
// Returns a - b on the x87, rounded to Single.
[[gnu::always_inline]] inline Single SubtractSingle(const Single& a, const Single& b) {
  return float_steps::CombineOnUnit<Single, x87::Subtract>(a, b);
}
// Returns a * b on the x87, rounded to Single.
[[gnu::always_inline]] inline Single MultiplySingle(const Single& a, const Single& b) {
  return float_steps::CombineOnUnit<Single, x87::Multiply>(a, b);
}
// Returns a / b on the x87, rounded to Single.
[[gnu::always_inline]] inline Single DivideSingle(const Single& a, const Single& b) {
  return float_steps::CombineOnUnit<Single, x87::Divide>(a, b);
}
// Returns a + b on the x87, rounded to Double.
[[gnu::always_inline]] inline Double AddDouble(const Double& a, const Double& b) {
  return float_steps::CombineOnUnit<Double, x87::Add>(a, b);
}
// Returns a - b on the x87, rounded to Double.
[[gnu::always_inline]] inline Double SubtractDouble(const Double& a, const Double& b) {
  return float_steps::CombineOnUnit<Double, x87::Subtract>(a, b);
}
// Returns a * b on the x87, rounded to Double.
[[gnu::always_inline]] inline Double MultiplyDouble(const Double& a, const Double& b) {
  return float_steps::CombineOnUnit<Double, x87::Multiply>(a, b);
}
// Returns a / b on the x87, rounded to Double.
[[gnu::always_inline]] inline Double DivideDouble(const Double& a, const Double& b) {
  return float_steps::CombineOnUnit<Double, x87::Divide>(a, b);
}

// Returns the square root of x on the x87 rounded to Single; 0 for a negative x.
[[gnu::always_inline]] inline Single SquareRootSingle(const Single& x) {
  return float_steps::SquareRootOnUnit(x);
}
// Returns the square root of x on the x87 rounded to Double; 0 for a negative x.
[[gnu::always_inline]] inline Double SquareRootDouble(const Double& x) {
  return float_steps::SquareRootOnUnit(x);
}

// Returns value times 10 to the exponent (exponent > 0) or divided by 10 to the -exponent
// (exponent < 0) in one Extended step, rounded to Double; |exponent| is at most 10.
[[gnu::always_inline]] inline Double ScaleByPowerOfTen(const Double& value, int exponent) {
  assert(exponent >= -10 && exponent <= 10);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  const Double& power = float_steps::kPowersOfTen[static_cast<std::size_t>(magnitude)];
  x87::Reset();
  const x87::Extended scaled = x87::Load(value);
  return float_steps::Deliver<Double>(exponent < 0 ? x87::Divide(scaled, power)
                                                   : x87::Multiply(scaled, power));
}

// Returns value rounded to Single by the unit's store (FLD m64, FSTP m32): to nearest even,
// beyond the range an infinity of its sign, below it a subnormal or a zero of its sign.
[[gnu::always_inline]] inline Single RoundToSingle(const Double& value) {
  x87::Reset();
  return float_steps::Deliver<Single>(x87::Load(value));
}

}  // namespace torvanix
