// FYL2X in software against MPFR: correctly rounded for every positive x and every y, the
// error bound of the fast path held, the careful path alone, the special cases as the
// x87 gives them, and a comparison with the machine's x87.
#include <gtest/gtest.h>

#include <bit>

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

// Sets exact to y log2 x for finite y and x > 0, at exact's precision.
void SetExact(mpfr_ptr exact, ExtendedBits y, ExtendedBits x) {
  Mpfr factor(64), argument(64);
  soft_testing::SetExtended(factor.get(), y);
  soft_testing::SetExtended(argument.get(), x);
  mpfr_log2(exact, argument.get(), MPFR_RNDN);
  mpfr_mul(exact, exact, factor.get(), MPFR_RNDN);
}

// A random x > 0 and not a power of two: anywhere in the range, near 1 on either side (where
// log2 x cancels), at the table's steps, and denormal.
ExtendedBits RandomX(soft_testing::OperandSource& source) {
  std::uint64_t significand = source.Significand();
  int biased = ExtendedFormat::kBias - 40 + source.Below(80);
  switch (source.Below(8)) {
    case 0:
      biased = 1 + source.Below(0x7FFE);
      break;
    case 1:  // just above 1 or just below it
      biased = ExtendedFormat::kBias - source.Below(2);
      significand = biased == ExtendedFormat::kBias
                        ? ExtendedFormat::kIntegerBit | source.Bits() >> (1 + source.Below(63))
                        : ~(source.Bits() >> (1 + source.Below(63)));
      break;
    case 2:  // near round(256 m) = i +- 1/2
      significand =
          (significand & ~std::uint64_t{0} << 54) ^ (source.Bits() >> (30 + source.Below(34)));
      significand |= ExtendedFormat::kIntegerBit;
      break;
    case 3:
      biased = 0;
      significand = (source.Bits() >> 1) >> source.Below(63);
      break;
    default:
      break;
  }
  // A power of two, denormal ones included, takes the exact path: move off it.
  if (std::has_single_bit(significand) || significand == 0) significand |= 3;
  return {significand, static_cast<std::uint16_t>(biased)};
}

// A random finite non-zero y of either sign over the whole range, denormals included.
ExtendedBits RandomY(soft_testing::OperandSource& source) {
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  if (source.Below(10) == 0) return {(source.Bits() >> 1) | 1, sign};
  const int biased =
      source.Below(2) ? 1 + source.Below(0x7FFE) : ExtendedFormat::kBias - 70 + source.Below(140);
  return {source.Significand(), static_cast<std::uint16_t>(sign | biased)};
}

TEST(SoftLog2Test, CorrectlyRoundedWithinTheFastPathsBound) {
  soft_testing::OperandSource source(2025);
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512);
  const int count = testing::SampleCount(30000, 2000000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits y = RandomY(source), x = RandomX(source);
    SetExact(exact.get(), y, x);
    const Approximation approximation =
        ApproximateYLog2X(FiniteFrom(Unpack(y).value), FiniteFrom(Unpack(x).value));
    const ExtendedBits ours = YLog2X(y, x);
    ASSERT_TRUE(tally.Check(approximation, ours, exact.get())) << y << " " << x;
#if defined(TORVANIX_HAS_X87_REFERENCE)
    tally.CountX87(soft_testing::OnX87(x87::YLog2X, y, x), ours, exact.get());
#endif
  }
  EXPECT_TRUE(tally.Report("FYL2X"));
}

// The careful path alone: within its error bound at every word count, correctly rounded.
TEST(SoftLog2Test, CarefulPathHoldsItsBoundAndIsCorrectlyRounded) {
  soft_testing::OperandSource source(78);
  Mpfr exact(1200);
  const int count = testing::SampleCount(300, 30000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits y = RandomY(source), x = RandomX(source);
    SetExact(exact.get(), y, x);
    const FiniteOperand factor = FiniteFrom(Unpack(y).value), logOf = FiniteFrom(Unpack(x).value);
    for (const int words : kCarefulWordCounts) {
      ASSERT_TRUE(soft_testing::BigBoundHolds(CarefulYLog2X(factor, logOf, words), exact.get()))
          << y << " " << x << " at " << words << " words";
    }
    const ExtendedBits careful =
        RoundCarefully([&](int words) { return CarefulYLog2X(factor, logOf, words); });
    ASSERT_EQ(careful, soft_testing::RoundToExtendedReference(exact.get())) << y << " " << x;
  }
}

// Either side of where u times the series alone gives way to the table (x = 1 + 2^-9 and
// 1 - 2^-10): each method within its bound where it is used, the series' remainder largest at
// the edges.
TEST(SoftLog2Test, BoundsHoldAroundTheNearOneCutOff) {
  const ExtendedBits xs[] = {
      {0x803FFFFFFFFFFFFF, 0x3FFF}, {0x803FFFFFFFFFFFFE, 0x3FFF}, {0x803F000000000001, 0x3FFF},
      {0x8000000000000001, 0x3FFF}, {0x8040000000000000, 0x3FFF},  // the table from here
      {0xFFC0000000000000, 0x3FFE}, {0xFFC0000000000001, 0x3FFE}, {0xFFFFFFFFFFFFFFFF, 0x3FFE},
      {0xFFBFFFFFFFFFFFFF, 0x3FFE},  // the table below here
  };
  const ExtendedBits ys[] = {{0x8000000000000000, 0x3FFF}, {0xC90FDAA22168C235, 0xBFFF}};
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512);
  for (const ExtendedBits x : xs) {
    for (const ExtendedBits y : ys) {
      SetExact(exact.get(), y, x);
      const Approximation approximation =
          ApproximateYLog2X(FiniteFrom(Unpack(y).value), FiniteFrom(Unpack(x).value));
      EXPECT_TRUE(tally.Check(approximation, YLog2X(y, x), exact.get())) << y << " " << x;
    }
  }
}

// Powers of two give y k exactly, rounded once: ties to even included.
TEST(SoftLog2Test, PowersOfTwoGiveTheRoundedProduct) {
  soft_testing::OperandSource source(79);
  Mpfr exact(512);
  for (int i = 0; i < 2000; ++i) {
    const ExtendedBits y = RandomY(source);
    const int k = source.Below(16445 + 16384) - 16445;  // 2^-16445 to 2^16383
    const ExtendedBits x = k >= -16382
                               ? ExtendedBits{ExtendedFormat::kIntegerBit,
                                              static_cast<std::uint16_t>(k + ExtendedFormat::kBias)}
                               : ExtendedBits{std::uint64_t{1} << (k + 16445), 0};
    SetExact(exact.get(), y, x);
    ASSERT_EQ(YLog2X(y, x), soft_testing::RoundToExtendedReference(exact.get())) << y << " " << k;
  }
  // 3 x FFFFFFFFFFFFFFFA is 2FFFFFFFFFFFFFFEE: two bits beyond 64, exactly a half above the
  // odd BFFFFFFFFFFFFFFB, so it rounds to the even neighbour above.
  EXPECT_EQ(YLog2X({0xFFFFFFFFFFFFFFFA, 0x3FFF}, {ExtendedFormat::kIntegerBit, 0x3FFF + 3}),
            (ExtendedBits{0xBFFFFFFFFFFFFFFC, 0x4001}));
}

// The special cases, each as the x87 gives it (y first, then x).
TEST(SoftLog2Test, SpecialOperandsGiveTheUnitsResults) {
  const ExtendedBits zero{0, 0}, minusZero{0, 0x8000}, one{ExtendedFormat::kIntegerBit, 0x3FFF};
  const ExtendedBits two{ExtendedFormat::kIntegerBit, 0x4000},
      half{ExtendedFormat::kIntegerBit, 0x3FFE};
  const ExtendedBits three{0xC000000000000000, 0x4000}, minusThree{0xC000000000000000, 0xC000};
  const ExtendedBits infinity = Infinity(false), minusInfinity = Infinity(true);
  const ExtendedBits nan{0xC000000000000001, 0x7FFF}, otherNaN{0xC000000000000123, 0xFFFF};
  const ExtendedBits unnormal{0x4000000000000000, 0x3FFF};
  struct Case {
    ExtendedBits y, x, expected;
  };
  const Case cases[] = {
      {two, one, zero},  // y log2 1 is a zero of y's sign
      {{ExtendedFormat::kIntegerBit, 0xC000}, one, minusZero},
      {infinity, one, DefaultNaN()},  // inf x 0
      {three, zero, minusInfinity},   // log2 0 = -inf
      {minusThree, minusZero, infinity},
      {zero, zero, DefaultNaN()},  // 0 x -inf
      {infinity, zero, minusInfinity},
      {three, {ExtendedFormat::kIntegerBit, 0xBFFF}, DefaultNaN()},  // x below 0
      {three, minusInfinity, DefaultNaN()},
      {three, infinity, infinity},
      {minusThree, infinity, minusInfinity},
      {zero, infinity, DefaultNaN()},  // 0 x inf
      {infinity, two, infinity},
      {infinity, half, minusInfinity},
      {zero, half, minusZero},  // 0 x a negative log
      {minusZero, half, zero},
      {nan, two, QuietNaN(nan)},
      {two, nan, QuietNaN(nan)},
      {nan, otherNaN, otherNaN},  // the larger significand
      {nan, {ExtendedFormat::kIntegerBit, 0xBFFF}, nan},
      {one, unnormal, DefaultNaN()},
      {one, {1, 0}, {0x807A000000000000, 0xC00D}},  // log2 of the smallest denormal: -16445
  };
  for (const Case& c : cases) EXPECT_EQ(YLog2X(c.y, c.x), c.expected) << c.y << " " << c.x;
}

}  // namespace
}  // namespace torvanix::soft
