// The table of one unit's operations: out-of-line copies of the inline operations. Each unit's
// table is made in a file of its own, so that a build for a machine that may lack an x87
// compiles only the x87's with the x87's instructions.
#pragma once

#include "fpu/float_ops.h"
#include "fpu/float_unit.h"

namespace torvanix::unit_table {

// The inline operations read their operands straight from the caller's variables and store
// into the caller's result; the tables' entries take their operands the same way and
// return the result.
template <typename T, void (*Operation)(const T&, const T&, T&)>
T Binary(const T& a, const T& b) {
  T result;
  Operation(a, b, result);
  return result;
}
template <typename T, void (*Operation)(const T&, T&)>
T Unary(const T& x) {
  T result;
  Operation(x, result);
  return result;
}

template <ExtendedUnit U>
Double ScaleByPowerOfTenOn(const Double& value, int exponent) {
  Double result;
  ScaleByPowerOfTen<U>(value, exponent, result);
  return result;
}
template <ExtendedUnit U>
Single RoundToSingleOn(const Double& value) {
  Single result;
  RoundToSingle<U>(value, result);
  return result;
}
template <ExtendedUnit U>
Ordering CompareDoubleOn(const Double& r, const Double& v) {
  return CompareDouble<U>(r, v);
}

// Returns the table of unit U's operations.
template <ExtendedUnit U>
constexpr FloatUnit TableOf(UnitKind kind) {
  return {
      .kind = kind,
      .AddSingle = Binary<Single, AddSingle<U>>,
      .SubtractSingle = Binary<Single, SubtractSingle<U>>,
      .MultiplySingle = Binary<Single, MultiplySingle<U>>,
      .DivideSingle = Binary<Single, DivideSingle<U>>,
      .PowerSingle = Binary<Single, PowerSingle<U>>,
      .SquareRootSingle = Unary<Single, SquareRootSingle<U>>,
      .ExponentialSingle = Unary<Single, ExponentialSingle<U>>,
      .NaturalLogSingle = Unary<Single, NaturalLogSingle<U>>,
      .SineSingle = Unary<Single, SineSingle<U>>,
      .CosineSingle = Unary<Single, CosineSingle<U>>,
      .TangentSingle = Unary<Single, TangentSingle<U>>,
      .ArctangentSingle = Unary<Single, ArctangentSingle<U>>,
      .AddDouble = Binary<Double, AddDouble<U>>,
      .SubtractDouble = Binary<Double, SubtractDouble<U>>,
      .MultiplyDouble = Binary<Double, MultiplyDouble<U>>,
      .DivideDouble = Binary<Double, DivideDouble<U>>,
      .PowerDouble = Binary<Double, PowerDouble<U>>,
      .SquareRootDouble = Unary<Double, SquareRootDouble<U>>,
      .ExponentialDouble = Unary<Double, ExponentialDouble<U>>,
      .NaturalLogDouble = Unary<Double, NaturalLogDouble<U>>,
      .SineDouble = Unary<Double, SineDouble<U>>,
      .CosineDouble = Unary<Double, CosineDouble<U>>,
      .TangentDouble = Unary<Double, TangentDouble<U>>,
      .ArctangentDouble = Unary<Double, ArctangentDouble<U>>,
      .AbsoluteDouble = AbsoluteDouble,
      .CompareDouble = CompareDoubleOn<U>,
      .ScaleByPowerOfTen = ScaleByPowerOfTenOn<U>,
      .RoundToSingle = RoundToSingleOn<U>,
  };
}

}  // namespace torvanix::unit_table
