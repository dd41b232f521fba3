// The comparison and the two steps of numeric entry, on every unit.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "fpu/float_unit.h"
#include "support/float_units.h"

namespace torvanix {
namespace {

TEST(FloatValuesTest, ComparisonIsExactAndUnorderedForANaN) {
  const Double nan = DoubleFromBits(0xFFF8000000000000);
  struct Case {
    Double r, v;
    Ordering expected;
  };
  const Case cases[] = {
      {2, 1, Ordering::Greater},
      {1, 2, Ordering::Less},
      {1, 1 + 0x1p-52, Ordering::Less},
      {-0.0, 0.0, Ordering::Equal},
      {HUGE_VAL, 1e308, Ordering::Greater},
      {nan, 1, Ordering::Unordered},
      {1, nan, Ordering::Unordered},
      {nan, nan, Ordering::Unordered},
  };
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    for (const Case& c : cases) {
      EXPECT_EQ(unit->CompareDouble(c.r, c.v), c.expected)
          << UnitName(unit->kind) << ": " << c.r << " " << c.v;
    }
  }
}

// SSE's conversion is an independent unit.
TEST(FloatValuesTest, RoundToSingleMatchesRoundToNearestEvenAtEveryBoundary) {
  const std::uint64_t patterns[] = {
      0x0000000000000000, 0x8000000000000000,  // zeros keep their sign
      0x0000000000000001,                      // a Double subnormal
      0x36A0000000000000, 0x3690000000000000,  // 2^-149, and half of it (a tie, to zero)
      0x3690000000000001, 0xB690000000000001,  // just above that half
      0x380FFFFFF0000000,                      // rounds from subnormal up to 2^-126
      0x3FF0000010000000, 0x3FF0000030000000,  // ties below and above an odd unit
      0x47EFFFFFE0000000, 0x47EFFFFFDFFFFFFF,  // the top Single plus half a unit, and less
      0x7FE0000000000000, 0x7FF0000000000000, 0xFFF0000000000000,
  };
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    for (std::uint64_t pattern : patterns) {
      const Double value = DoubleFromBits(pattern);
      EXPECT_EQ(SingleBits(unit->RoundToSingle(value)), SingleBits(static_cast<Single>(value)))
          << UnitName(unit->kind) << ": " << std::hex << pattern;
    }
  }
}

TEST(FloatValuesTest, ScaleByPowerOfTenIsOneExtendedStep) {
  struct Case {
    Double value;
    int exponent;
    std::uint64_t expected;
  };
  const Case cases[] = {
      {12345, 3, DoubleBits(12345000.0)},
      {3, 10, DoubleBits(3e10)},
      {1, -1, 0x3FB999999999999A},                                  // 0.1
      {DoubleFromBits(0x3FB999999999999A), 1, 0x3FF0000000000000},  // 0.1 * 10 is 1
      {7, -10, DoubleBits(7e-10)},
      {1e300, 10, 0x7FF0000000000000},  // beyond the Double range
      {-1e300, 10, 0xFFF0000000000000},
      {0x1p-1074, -1, 0},  // below the smallest subnormal
  };
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    for (const Case& c : cases) {
      EXPECT_EQ(DoubleBits(unit->ScaleByPowerOfTen(c.value, c.exponent)), c.expected)
          << UnitName(unit->kind) << ": " << c.value << " e" << c.exponent;
    }
  }
}

// Returns the value of a pattern made at run time: the compiler quiets a signalling NaN it
// folds from a constant.
template <typename T, typename Bits>
T FromRunTimeBits(Bits bits) {
  const volatile Bits opaque = bits;
  return std::bit_cast<T>(static_cast<Bits>(opaque));
}

// The second operand of the arithmetic comes from memory: a signalling NaN there is picked
// by its raw significand, quiet bit clear, so the quiet NaN beside it wins; alone it comes
// back quieted.
TEST(FloatValuesTest, ASignallingNaNOperandLosesToAQuietOne) {
  const Single quiet = SingleFromBits(0xFFC00000);                             // the default NaN
  const auto signalling = FromRunTimeBits<Single, std::uint32_t>(0xFFBC288C);  // larger, quieted
  const auto signallingDouble = FromRunTimeBits<Double, std::uint64_t>(0x7FF4000000000001);
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    SCOPED_TRACE(UnitName(unit->kind));
    EXPECT_EQ(SingleBits(unit->DivideSingle(quiet, signalling)), 0xFFC00000U);
    EXPECT_EQ(SingleBits(unit->AddSingle(quiet, signalling)), 0xFFC00000U);
    EXPECT_EQ(SingleBits(unit->AddSingle(SingleFromBits(0x3F800000), signalling)), 0xFFFC288CU);
    EXPECT_EQ(DoubleBits(unit->MultiplyDouble(2, signallingDouble)), 0x7FFC000000000001U);
  }
}

}  // namespace
}  // namespace torvanix
