// The table of the x87 operations: the out-of-line copies of the inline functions.
#include "console/float_unit.h"

#include "console/float_ops.h"

namespace torvanix {

// Gathers the inline x87 functions, in Single and Double, into one table of function pointers, so
// that a caller can choose an operation at run time through a FloatUnit. Every call returns the
// same table.
const FloatUnit& X87FloatUnit() {
  // As a constexpr object the table is filled before any code runs, so even a static initializer
  // may call this. C++ requires the entries in the order FloatUnit declares them.
  static constexpr FloatUnit unit{
      .AddSingle = AddSingle,
      .SubtractSingle = SubtractSingle,
      .MultiplySingle = MultiplySingle,
      .DivideSingle = DivideSingle,
      .PowerSingle = PowerSingle,
      .SquareRootSingle = SquareRootSingle,
      .ExponentialSingle = ExponentialSingle,
      .NaturalLogSingle = NaturalLogSingle,
      .SineSingle = SineSingle,
      .CosineSingle = CosineSingle,
      .TangentSingle = TangentSingle,
      .ArctangentSingle = ArctangentSingle,
      .AddDouble = AddDouble,
      .SubtractDouble = SubtractDouble,
      .MultiplyDouble = MultiplyDouble,
      .DivideDouble = DivideDouble,
      .PowerDouble = PowerDouble,
      .SquareRootDouble = SquareRootDouble,
      .ExponentialDouble = ExponentialDouble,
      .NaturalLogDouble = NaturalLogDouble,
      .SineDouble = SineDouble,
      .CosineDouble = CosineDouble,
      .TangentDouble = TangentDouble,
      .ArctangentDouble = ArctangentDouble,
      .AbsoluteDouble = AbsoluteDouble,
      .CompareDouble = CompareDouble,
      .ScaleByPowerOfTen = ScaleByPowerOfTen,
  };
  return unit;
}

}  // namespace torvanix
