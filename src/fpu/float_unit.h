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
// Operands go by reference, so that each reaches the unit from the caller's memory as it
// is: passed by value, an i386 build copies them through the x87, whose loads quiet a
// signalling NaN. A result comes back by value, already stored (rounded) by the unit.
struct FloatUnit {
  UnitKind kind;

  Single (*AddSingle)(const Single& a, const Single& b);
  Single (*SubtractSingle)(const Single& a, const Single& b);
  Single (*MultiplySingle)(const Single& a, const Single& b);
  Single (*DivideSingle)(const Single& a, const Single& b);
  Single (*PowerSingle)(const Single& base, const Single& exponent);
  Single (*SquareRootSingle)(const Single& x);
  Single (*ExponentialSingle)(const Single& x);
  Single (*NaturalLogSingle)(const Single& x);
  Single (*SineSingle)(const Single& x);
  Single (*CosineSingle)(const Single& x);
  Single (*TangentSingle)(const Single& x);
  Single (*ArctangentSingle)(const Single& x);

  Double (*AddDouble)(const Double& a, const Double& b);
  Double (*SubtractDouble)(const Double& a, const Double& b);
  Double (*MultiplyDouble)(const Double& a, const Double& b);
  Double (*DivideDouble)(const Double& a, const Double& b);
  Double (*PowerDouble)(const Double& base, const Double& exponent);
  Double (*SquareRootDouble)(const Double& x);
  Double (*ExponentialDouble)(const Double& x);
  Double (*NaturalLogDouble)(const Double& x);
  Double (*SineDouble)(const Double& x);
  Double (*CosineDouble)(const Double& x);
  Double (*TangentDouble)(const Double& x);
  Double (*ArctangentDouble)(const Double& x);

  // The sign bit cleared, nothing else changed; the unit is not involved.
  Double (*AbsoluteDouble)(const Double& x);
  // Exact comparison of r with v; unordered when either is a NaN.
  Ordering (*CompareDouble)(const Double& r, const Double& v);
  // One decimal-scale step of numeric entry: value times (exponent > 0) or divided by
  // (exponent < 0) 10 to the |exponent|, 1 <= |exponent| <= 10, in extended precision,
  // then rounded to Double.
  Double (*ScaleByPowerOfTen)(const Double& value, int exponent);
  // The last step of numeric entry for a Single: value rounded to Single as the unit stores
  // it, to nearest even, with infinities beyond the range and subnormals below it.
  Single (*RoundToSingle)(const Double& value);
};

#if TORVANIX_HAS_X87
// Returns the unit that computes on the machine's x87.
const FloatUnit& X87FloatUnit();
#endif
// Returns the unit that computes in integer arithmetic, the same bits on every machine.
const FloatUnit& SoftwareFloatUnit();
// Returns the unit of that kind; Hardware only where kHasHardwareUnit holds.
const FloatUnit& FloatUnitOf(UnitKind kind);

}  // namespace torvanix
