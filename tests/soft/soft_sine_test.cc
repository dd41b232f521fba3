// FSIN, FCOS and FYL2XP1 in software against MPFR: sin(x pi / p) and cos(x pi / p) for the
// x87's 66-bit pi p, correctly rounded over the whole reduction range and near multiples of
// pi; y log2(1 + x) correctly rounded over FYL2XP1's range; and the tables of pi and ln 2
// their careful words start from.
#include <gtest/gtest.h>

#include "soft/mpfr_reference.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::Mpfr;

// The x87's 66-bit pi: C90FDAA22168C234C x 2^-66.
void SetReductionPi(mpfr_ptr out) {
  mpfr_set_str(out, "C90FDAA22168C234C", 16, MPFR_RNDN);
  mpfr_mul_2si(out, out, -66, MPFR_RNDN);
}

// Returns the correctly rounded sin(x pi / p) (cosine false) or cos(x pi / p).
ExtendedBits Reference(ExtendedBits x, bool cosine) {
  Mpfr argument(1400), pi(1400), p(80), exact(200);
  soft_testing::SetExtended(argument.get(), x);
  mpfr_const_pi(pi.get(), MPFR_RNDN);
  SetReductionPi(p.get());
  mpfr_mul(argument.get(), argument.get(), pi.get(), MPFR_RNDN);
  mpfr_div(argument.get(), argument.get(), p.get(), MPFR_RNDN);
  (cosine ? mpfr_cos : mpfr_sin)(exact.get(), argument.get(), MPFR_RNDN);
  return soft_testing::RoundToExtendedReference(exact.get());
}

// A random argument below 2^63: every size, or the value nearest a multiple of pi / 2.
ExtendedBits RandomArgument(soft_testing::OperandSource& source) {
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  const int exponent = source.Below(3) == 0 ? -16000 + source.Below(16000) : source.Below(134) - 71;
  ExtendedBits x{source.Significand(), static_cast<std::uint16_t>(sign | (exponent + 16383))};
  if (source.Below(4) == 0) {
    // k x p / 2 rounded, then moved a few units: where a Double's pi goes wrong.
    Mpfr multiple(200), p(80);
    SetReductionPi(p.get());
    mpfr_mul_ui(multiple.get(), p.get(), 1 + static_cast<unsigned>(source.Below(1 << 30)),
                MPFR_RNDN);
    mpfr_mul_2si(multiple.get(), multiple.get(), source.Below(32) - 1, MPFR_RNDN);
    x = soft_testing::RoundToExtendedReference(multiple.get());
    x.significand += static_cast<std::uint64_t>(source.Below(5)) - 2;
    x.significand |= ExtendedFormat::kIntegerBit;
  }
  return x;
}

TEST(SoftSineTest, SineAndCosineOfTheReductionsPiAreCorrectlyRounded) {
  soft_testing::OperandSource source(63);
  const int count = testing::SampleCount(20000, 1000000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits x = RandomArgument(source);
    Environment sine, cosine;
    ASSERT_EQ(Sine(x, sine), Reference(x, false)) << x;
    ASSERT_EQ(Cosine(x, cosine), Reference(x, true)) << x;
    ASSERT_EQ(sine.raised & ~(StatusWord::kDenormal | StatusWord::kUnderflow),
              StatusWord::kPrecision);
  }
}

TEST(SoftSineTest, FsinOfTheFldpiValueIsMinusTwoToTheMinus64AndTheRangeEndsAt2To63) {
  // FSIN of the FLDPI value is -2^-64 exactly, not sin(Pi64) = -0.925 x 2^-64.
  Environment env;
  EXPECT_EQ(Sine({0xC90FDAA22168C235, 0x4000}, env), ExtendedBits({0x8000000000000000, 0xBFBF}));
  // From 2^63 on the operand comes back with C2 and nothing else.
  Environment beyond;
  const ExtendedBits large{0x8000000000000000, 0x403E};
  EXPECT_EQ(Cosine(large, beyond), large);
  EXPECT_EQ(beyond.raised, StatusWord::kCondition2);
}

TEST(SoftSineTest, YLog2XPlusOneIsCorrectlyRoundedInItsRange) {
  soft_testing::OperandSource source(17);
  const int count = testing::SampleCount(20000, 1000000);
  Mpfr x(80), y(80), exact(400), lnTwo(400);
  mpfr_const_log2(lnTwo.get(), MPFR_RNDN);
  for (int i = 0; i < count; ++i) {
    const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
    // |x| below 1/4, far below 1 - sqrt(2) / 2, and y of every size.
    const ExtendedBits xBits{source.Significand(),
                             static_cast<std::uint16_t>(sign | (16381 - source.Below(16000)))};
    const ExtendedBits yBits{source.Significand(),
                             static_cast<std::uint16_t>(16383 - 200 + source.Below(400))};
    soft_testing::SetExtended(x.get(), xBits);
    soft_testing::SetExtended(y.get(), yBits);
    mpfr_log1p(exact.get(), x.get(), MPFR_RNDN);
    mpfr_div(exact.get(), exact.get(), lnTwo.get(), MPFR_RNDN);
    mpfr_mul(exact.get(), exact.get(), y.get(), MPFR_RNDN);
    Environment env;
    ASSERT_EQ(YLog2XPlusOne(yBits, xBits, env), soft_testing::RoundToExtendedReference(exact.get()))
        << yBits << " " << xBits;
  }
}

// The tables agree with the careful path's own series, to the last word but a unit or two.
TEST(SoftSineTest, TheTablesOfPiAndLnTwoAreTheSeriesValues) {
  for (int count = 2; count < kBigMaxWords; ++count) {
    for (const auto& [table, series] : {std::pair{TabledPi(count), BigPi(count)},
                                        std::pair{TabledLnTwo(count), BigLnTwo(count)}}) {
      const BigFixed difference =
          BigCompare(table, series) >= 0 ? BigSubtract(table, series) : BigSubtract(series, table);
      EXPECT_LE(BigCompare(difference, BigFromBits(count, 2, 64 * (count - 1))), 0) << count;
    }
  }
}

}  // namespace
}  // namespace torvanix::soft
