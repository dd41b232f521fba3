// F2XM1 in software against MPFR: correctly rounded on the whole of |x| <= 1, the error
// bound of the fast path held, the careful path alone, the x87's special results, and a
// comparison with the machine's x87.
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

// Sets exact to 2^x - 1 for a finite x, as expm1(x ln 2) at exact's precision.
void SetExact(mpfr_ptr exact, ExtendedBits x) {
  Mpfr value(64), lnTwo(mpfr_get_prec(exact) + 64);
  soft_testing::SetExtended(value.get(), x);
  mpfr_const_log2(lnTwo.get(), MPFR_RNDN);
  mpfr_mul(exact, value.get(), lnTwo.get(), MPFR_RNDN);
  mpfr_expm1(exact, exact, MPFR_RNDN);
}

// A random x with 0 < |x| < 1: everyday sizes, the tiny ones down to the denormals, and the
// places where the method changes (2^-8, the table's steps) or the result is near exact.
ExtendedBits RandomArgument(soft_testing::OperandSource& source) {
  std::uint64_t significand = source.Significand();
  int exponent = -1 - source.Below(70);
  switch (source.Below(8)) {
    case 0:
      exponent = -71 - source.Below(16312);  // down to the smallest normal
      break;
    case 1:
      exponent = -8 - source.Below(2);  // either side of the small-argument series
      break;
    case 2:  // just inside 1, or at a step of j / 4096 plus or minus a few units
      exponent = -1 - source.Below(8);
      significand =
          (significand & ~std::uint64_t{0} << 52) ^ (source.Bits() >> (40 + source.Below(24)));
      significand |= ExtendedFormat::kIntegerBit;
      break;
    case 3:
      return {(source.Bits() >> 1) >> source.Below(63),
              static_cast<std::uint16_t>(source.Below(2) << 15)};
    default:
      break;
  }
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  return {significand, static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kBias))};
}

TEST(SoftTwoToXTest, CorrectlyRoundedWithinTheFastPathsBound) {
  soft_testing::OperandSource source(2024);
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512);
  const int count = testing::SampleCount(20000, 2000000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits x = RandomArgument(source);
    if (x.significand == 0) continue;
    SetExact(exact.get(), x);
    const Approximation approximation = ApproximateTwoToXMinusOne(FiniteFrom(Unpack(x).value));
    const ExtendedBits ours = TwoToXMinusOne(x);
    ASSERT_TRUE(tally.Check(approximation, ours, exact.get())) << x;
#if defined(TORVANIX_HAS_X87_REFERENCE)
    tally.CountX87(soft_testing::OnX87(x87::TwoToXMinusOne, x), ours, exact.get());
#endif
  }
  EXPECT_TRUE(tally.Report("F2XM1"));
}

// The careful path alone: within its error bound at every word count, correctly rounded.
TEST(SoftTwoToXTest, CarefulPathHoldsItsBoundAndIsCorrectlyRounded) {
  soft_testing::OperandSource source(77);
  Mpfr exact(1200);
  const int count = testing::SampleCount(300, 30000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits x = RandomArgument(source);
    if (x.significand == 0) continue;
    SetExact(exact.get(), x);
    const FiniteOperand finite = FiniteFrom(Unpack(x).value);
    for (const int words : kCarefulWordCounts) {
      ASSERT_TRUE(soft_testing::BigBoundHolds(CarefulTwoToXMinusOne(finite, words), exact.get()))
          << x << " at " << words << " words";
    }
    const ExtendedBits careful =
        RoundCarefully([&](int words) { return CarefulTwoToXMinusOne(finite, words); });
    ASSERT_EQ(careful, soft_testing::RoundToExtendedReference(exact.get())) << x;
  }
}

// Either side of 2^-8, where the series gives way to the table, and on to 2^-7: each method
// within its bound where it is used. The series' remainder grows as x^12, largest at the top
// of each binade, where most of these significands lie.
TEST(SoftTwoToXTest, BoundsHoldAroundTheSeriesCutOff) {
  const std::uint64_t significands[] = {0xFFFFFFFFFFFFFFFF, 0xFFFFFFFFFFFFFFFE, 0xFFFFFFFF00000000,
                                        0xFF00000000000001, 0xF7A3C5D2E91B4F60, 0xF000000000000000,
                                        0x8000000000000001, 0x8000000000000000};
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512);
  for (const int exponent : {-9, -8}) {
    for (const std::uint64_t significand : significands) {
      for (const bool negative : {false, true}) {
        const int sign = negative ? ExtendedFormat::kSignBit : 0;
        const ExtendedBits x = {
            significand, static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kBias))};
        SetExact(exact.get(), x);
        const Approximation approximation = ApproximateTwoToXMinusOne(FiniteFrom(Unpack(x).value));
        EXPECT_TRUE(tally.Check(approximation, TwoToXMinusOne(x), exact.get())) << x;
      }
    }
  }
}

// The exact results, the edges of the domain and the operand itself outside it.
TEST(SoftTwoToXTest, SpecialArgumentsGiveTheUnitsResults) {
  struct Case {
    ExtendedBits x;
    ExtendedBits expected;
  };
  const Case cases[] = {
      {{0, 0x0000}, {0, 0x0000}},                                    // +0
      {{0, 0x8000}, {0, 0x8000}},                                    // -0
      {{0x8000000000000000, 0x3FFF}, {0x8000000000000000, 0x3FFF}},  // 1 gives 1
      {{0x8000000000000000, 0xBFFF}, {0x8000000000000000, 0xBFFE}},  // -1 gives -1/2
      {{0x8000000000000001, 0x3FFF}, {0x8000000000000001, 0x3FFF}},  // beyond 1: x
      {{0xC000000000000000, 0xC000}, {0xC000000000000000, 0xC000}},  // -3: x
      {{0x8000000000000000, 0x7FFF}, {0x8000000000000000, 0x7FFF}},  // +inf
      {{0x8000000000000000, 0xFFFF}, {0x8000000000000000, 0xBFFF}},  // -inf gives -1
      {{0x8000000000000005, 0x7FFF}, {0xC000000000000005, 0x7FFF}},  // a NaN, quieted
      {{0x4000000000000000, 0x3FFF}, {0xC000000000000000, 0xFFFF}},  // unnormal
      {{0x0000000000003039, 0x0000}, {0x000000000000216D, 0x0000}},  // denormal 12345
      {{0x8000000000000001, 0x0000}, {0x58B90BFBE8E7BCD7, 0x0000}},  // pseudo-denormal
  };
  for (const Case& c : cases) EXPECT_EQ(TwoToXMinusOne(c.x), c.expected) << c.x;
}

}  // namespace
}  // namespace torvanix::soft
