// The floating-point operations, each in a Single and a Double form, as one replaceable unit.
#pragma once

#include "base/types.h"

namespace torvanix {

// The outcome of comparing a Double result with a Double variable.
enum class Ordering { Less, Equal, Greater, Unordered };

// The table of operations. Every arithmetic entry starts from a reset unit, works in
// the 80-bit extended format and rounds once more to its type; none reports an error.
struct FloatUnit {
  Single (*AddSingle)(Single a, Single b);
  Single (*SubtractSingle)(Single a, Single b);
  Single (*MultiplySingle)(Single a, Single b);
  Single (*DivideSingle)(Single a, Single b);
  Single (*PowerSingle)(Single base, Single exponent);
  Single (*SquareRootSingle)(Single x);
  Single (*ExponentialSingle)(Single x);
  Single (*NaturalLogSingle)(Single x);
  Single (*SineSingle)(Single x);
  Single (*CosineSingle)(Single x);
  Single (*TangentSingle)(Single x);
  Single (*ArctangentSingle)(Single x);

  Double (*AddDouble)(Double a, Double b);
  Double (*SubtractDouble)(Double a, Double b);
  Double (*MultiplyDouble)(Double a, Double b);
  Double (*DivideDouble)(Double a, Double b);
  Double (*PowerDouble)(Double base, Double exponent);
  Double (*SquareRootDouble)(Double x);
  Double (*ExponentialDouble)(Double x);
  Double (*NaturalLogDouble)(Double x);
  Double (*SineDouble)(Double x);
  Double (*CosineDouble)(Double x);
  Double (*TangentDouble)(Double x);
  Double (*ArctangentDouble)(Double x);

  // The sign bit cleared, nothing else changed; the unit is not involved.
  Double (*AbsoluteDouble)(Double x);
  // Exact comparison of r with v; unordered when either is a NaN.
  Ordering (*CompareDouble)(Double r, Double v);
  // One decimal-scale step of numeric entry: value times (exponent > 0) or divided by
  // (exponent < 0) 10 to the |exponent|, 1 <= |exponent| <= 10, in extended precision,
  // then rounded to Double.
  Double (*ScaleByPowerOfTen)(Double value, int exponent);
  // The last step of numeric entry for a Single: value rounded to Single as the unit stores
  // it, to nearest even, with infinities beyond the range and subnormals below it.
  Single (*RoundToSingle)(Double value);
};

// Returns the unit that computes on this machine's x87.
const FloatUnit& X87FloatUnit();

}  // namespace torvanix
