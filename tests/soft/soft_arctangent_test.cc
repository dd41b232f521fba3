// FPATAN in software against MPFR: correctly rounded in every quadrant, the error bound of
// the fast path held, the careful path alone, the axes and infinities as the x87 gives
// them, and a comparison with the machine's x87.
#include <gtest/gtest.h>

#include "soft/mpfr_reference.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_operands.h"
#include "soft/soft_primitive_tally.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::Mpfr;

// Sets exact to the angle of (x, y), at exact's precision.
void SetExact(mpfr_ptr exact, ExtendedBits y, ExtendedBits x) {
  Mpfr ordinate(64), abscissa(64);
  soft_testing::SetExtended(ordinate.get(), y);
  soft_testing::SetExtended(abscissa.get(), x);
  mpfr_atan2(exact, ordinate.get(), abscissa.get(), MPFR_RNDN);
}

// A random finite non-zero value of either sign whose exponent lies within spread of biased
// (clamped to the range), now and then a denormal.
ExtendedBits RandomNear(soft_testing::OperandSource& source, int biased, int spread) {
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  if (source.Below(20) == 0) return {(source.Bits() >> 1) >> source.Below(63) | 1, sign};
  int exponent = biased - spread + source.Below(2 * spread + 1);
  exponent = exponent < 1 ? 1 : exponent > 0x7FFE ? 0x7FFE : exponent;
  return {source.Significand(), static_cast<std::uint16_t>(sign | exponent)};
}

// A random pair (y, x): mostly of near exponents (the table's range, equal magnitudes
// now and then), else far apart, where the angle is tiny or near pi/2 or pi.
void RandomPair(soft_testing::OperandSource& source, ExtendedBits& y, ExtendedBits& x) {
  x = RandomNear(source, ExtendedFormat::kBias, source.Below(4) == 0 ? 16000 : 60);
  const int xBiased = x.signExponent & ExtendedFormat::kExponentMask;
  y = RandomNear(source, xBiased, source.Below(3) == 0 ? 16000 : 12);
  if (source.Below(16) == 0)
    y = {x.significand, static_cast<std::uint16_t>(x.signExponent ^ (source.Below(2) << 15))};
}

TEST(SoftArctangentTest, CorrectlyRoundedWithinTheFastPathsBound) {
  soft_testing::OperandSource source(2027);
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512);
  const int count = testing::SampleCount(30000, 2000000);
  for (int i = 0; i < count; ++i) {
    ExtendedBits y, x;
    RandomPair(source, y, x);
    SetExact(exact.get(), y, x);
    const Approximation approximation =
        ApproximateArctangent(FiniteFrom(Unpack(y).value), FiniteFrom(Unpack(x).value));
    const ExtendedBits ours = PartialArctangent(y, x);
    ASSERT_TRUE(tally.Check(approximation, ours, exact.get())) << y << " " << x;
#if defined(TORVANIX_HAS_X87_REFERENCE)
    tally.CountX87(soft_testing::OnX87(x87::PartialArctangent, y, x), ours, exact.get());
#endif
  }
  EXPECT_TRUE(tally.Report("FPATAN"));
}

// The careful path alone: within its error bound at every word count, correctly rounded.
TEST(SoftArctangentTest, CarefulPathHoldsItsBoundAndIsCorrectlyRounded) {
  soft_testing::OperandSource source(81);
  Mpfr exact(1200);
  const int count = testing::SampleCount(300, 30000);
  for (int i = 0; i < count; ++i) {
    ExtendedBits y, x;
    RandomPair(source, y, x);
    SetExact(exact.get(), y, x);
    const FiniteOperand ordinate = FiniteFrom(Unpack(y).value),
                        abscissa = FiniteFrom(Unpack(x).value);
    for (const int words : kCarefulWordCounts) {
      ASSERT_TRUE(
          soft_testing::BigBoundHolds(CarefulArctangent(ordinate, abscissa, words), exact.get()))
          << y << " " << x << " at " << words << " words";
    }
    const ExtendedBits careful =
        RoundCarefully([&](int words) { return CarefulArctangent(ordinate, abscissa, words); });
    ASSERT_EQ(careful, soft_testing::RoundToExtendedReference(exact.get())) << y << " " << x;
  }
}

// The axes, the infinities and the NaNs, each as the x87 gives it (y, then x).
TEST(SoftArctangentTest, AxesAndInfinitiesGiveTheUnitsAngles) {
  const ExtendedBits zero{0, 0}, minusZero{0, 0x8000}, one{ExtendedFormat::kIntegerBit, 0x3FFF};
  const ExtendedBits minusOne{ExtendedFormat::kIntegerBit, 0xBFFF};
  const ExtendedBits pi{0xC90FDAA22168C235, 0x4000}, minusPi{0xC90FDAA22168C235, 0xC000};
  const ExtendedBits halfPi{0xC90FDAA22168C235, 0x3FFF}, minusHalfPi{0xC90FDAA22168C235, 0xBFFF};
  const ExtendedBits quarterPi{0xC90FDAA22168C235, 0x3FFE},
      threeQuarterPi{0x96CBE3F9990E91A8, 0x4000};
  const ExtendedBits infinity = Infinity(false), minusInfinity = Infinity(true);
  const ExtendedBits nan{0xC000000000000001, 0x7FFF}, otherNaN{0xC000000000000123, 0xFFFF};
  struct Case {
    ExtendedBits y, x, expected;
  };
  const Case cases[] = {
      {zero, zero, zero},
      {zero, minusZero, pi},
      {minusZero, minusZero, minusPi},
      {minusZero, zero, minusZero},
      {zero, minusOne, pi},
      {minusZero, minusOne, minusPi},
      {one, zero, halfPi},
      {minusOne, minusZero, minusHalfPi},
      {infinity, infinity, quarterPi},
      {infinity, minusInfinity, threeQuarterPi},
      {minusInfinity, minusInfinity, {0x96CBE3F9990E91A8, 0xC000}},
      {one, minusInfinity, pi},
      {minusOne, infinity, minusZero},
      {infinity, one, halfPi},
      {one, one, quarterPi},
      {one, minusOne, threeQuarterPi},
      {nan, one, nan},
      {one, nan, nan},
      {nan, otherNaN, otherNaN},
      {{1, 0}, {ExtendedFormat::kIntegerBit, 0x7FFE}, zero},  // far below the smallest denormal
      {{1, 0}, {ExtendedFormat::kIntegerBit, 0xFFFE}, pi},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PartialArctangent(c.y, c.x), c.expected) << c.y << " " << c.x;
}

}  // namespace
}  // namespace torvanix::soft
