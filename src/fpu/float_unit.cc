// The table of the x87 operations: out-of-line copies of the inline functions.
#include "fpu/float_unit.h"

#include "fpu/float_ops.h"

namespace torvanix {

namespace {

// The inline operations read their operands straight from the caller's variables; the
// table's entries take them by value.
template <typename T, T (*Operation)(const T&, const T&)>
T Binary(T a, T b) {
  return Operation(a, b);
}
template <typename T, T (*Operation)(const T&)>
T Unary(T x) {
  return Operation(x);
}

}  // namespace

const FloatUnit& X87FloatUnit() {
  static constexpr FloatUnit unit{
      .AddSingle = Binary<Single, AddSingle>,
      .SubtractSingle = Binary<Single, SubtractSingle>,
      .MultiplySingle = Binary<Single, MultiplySingle>,
      .DivideSingle = Binary<Single, DivideSingle>,
      .PowerSingle = Binary<Single, PowerSingle>,
      .SquareRootSingle = Unary<Single, SquareRootSingle>,
      .ExponentialSingle = Unary<Single, ExponentialSingle>,
      .NaturalLogSingle = Unary<Single, NaturalLogSingle>,
      .SineSingle = Unary<Single, SineSingle>,
      .CosineSingle = Unary<Single, CosineSingle>,
      .TangentSingle = Unary<Single, TangentSingle>,
      .ArctangentSingle = Unary<Single, ArctangentSingle>,
      .AddDouble = Binary<Double, AddDouble>,
      .SubtractDouble = Binary<Double, SubtractDouble>,
      .MultiplyDouble = Binary<Double, MultiplyDouble>,
      .DivideDouble = Binary<Double, DivideDouble>,
      .PowerDouble = Binary<Double, PowerDouble>,
      .SquareRootDouble = Unary<Double, SquareRootDouble>,
      .ExponentialDouble = Unary<Double, ExponentialDouble>,
      .NaturalLogDouble = Unary<Double, NaturalLogDouble>,
      .SineDouble = Unary<Double, SineDouble>,
      .CosineDouble = Unary<Double, CosineDouble>,
      .TangentDouble = Unary<Double, TangentDouble>,
      .ArctangentDouble = Unary<Double, ArctangentDouble>,
      .AbsoluteDouble = AbsoluteDouble,
      .CompareDouble = CompareDouble,
      .ScaleByPowerOfTen = [](Double value,
                              int exponent) { return ScaleByPowerOfTen(value, exponent); },
      .RoundToSingle = [](Double value) { return RoundToSingle(value); },
  };
  return unit;
}

}  // namespace torvanix
