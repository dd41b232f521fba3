// A stand-in arithmetic unit for tests of numeric entry: the decimal-scale step done
// with long double, which on x86-64 is the x87's 64-bit-significand extended format.
#pragma once

#include <limits>

#include "console/float_unit.h"

namespace torvanix::testing {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the test unit needs long double to be the x87 extended format");

// One scale step: value times or divided by 10 to the |exponent| (1 to 10), rounded to
// 64 bits in extended precision, then to Double. 10^1 to 10^10 are exact there.
inline Double ScaleByPowerOfTenInLongDouble(Double value, int exponent) {
  static constexpr long double kPowers[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L,
                                            1e6L, 1e7L, 1e8L, 1e9L, 1e10L};
  const long double wide = static_cast<long double>(value);
  const long double scaled = exponent > 0 ? wide * kPowers[exponent] : wide / kPowers[-exponent];
  return static_cast<Double>(scaled);
}

// Returns a unit whose only entry is the scale step; every other entry is null.
inline const FloatUnit& TestFloatUnit() {
  static const FloatUnit unit = [] {
    FloatUnit table{};
    table.ScaleByPowerOfTen = &ScaleByPowerOfTenInLongDouble;
    return table;
  }();
  return unit;
}

}  // namespace torvanix::testing
