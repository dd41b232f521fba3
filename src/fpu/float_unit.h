// The floating-point operations, each in a Single and a Double form, as one replaceable unit.
#pragma once

#include "base/types.h"

#if !defined(TORVANIX_HAS_X87)
#error "TORVANIX_HAS_X87 comes from the build (a compile definition of torvanix_base)"
#endif

namespace torvanix {

// The two units: the machine's x87, where it has one, and the software unit.
enum class UnitKind { Hardware, Software };

// Returns the name the command line gives the unit: "hardware" or "software".
constexpr const char* UnitName(UnitKind kind) {
  return kind == UnitKind::Hardware ? "hardware" : "software";
}

// True where this build drives an x87.
inline constexpr bool kHasHardwareUnit = TORVANIX_HAS_X87;
// The unit the program computes with unless told otherwise: the x87 where there is one.
inline constexpr UnitKind kDefaultUnit = kHasHardwareUnit ? UnitKind::Hardware : UnitKind::Software;

// The outcome of comparing a Double result with a Double variable.
enum class Ordering { Less, Equal, Greater, Unordered };

// The table of operations. Every arithmetic entry starts from a reset unit, works in
// the 80-bit extended format and rounds once more to its type; none reports an error.
struct FloatUnit {
  UnitKind kind;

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

#if TORVANIX_HAS_X87
// Returns the unit that computes on this machine's x87.
const FloatUnit& X87FloatUnit();
#endif
// Returns the unit that computes in integer arithmetic, the same bits on every machine.
const FloatUnit& SoftwareFloatUnit();
// Returns the unit of that kind; Hardware only where kHasHardwareUnit holds.
const FloatUnit& FloatUnitOf(UnitKind kind);

}  // namespace torvanix
