// FPTAN in software against MPFR: correctly rounded on |t| <= Pi64 / 4, the error bound of
// the fast path held, the careful path alone, the special arguments, and a comparison with
// the machine's x87.
#include <gtest/gtest.h>

#include "base/x87_constants.h"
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

constexpr std::uint64_t kQuarterPi = kQuarterPi64.significand;  // Pi64 / 4 = this x 2^-64
constexpr ExtendedBits kOne = {ExtendedFormat::kIntegerBit, 0x3FFF};

// A random t with 0 < |t| <= Pi64 / 4: everyday sizes, tiny ones down to the denormals, the
// top end, and the table's steps j / 128.
ExtendedBits RandomArgument(soft_testing::OperandSource& source) {
  std::uint64_t significand = source.Significand();
  int exponent = -2 - source.Below(12);
  switch (source.Below(8)) {
    case 0:
      exponent = -14 - source.Below(16370);
      break;
    case 1:
      exponent = -1;
      significand = kQuarterPi - (source.Bits() >> source.Below(64));
      break;
    case 2:
      exponent = -1 - source.Below(7);
      significand =
          (significand & ~std::uint64_t{0} << 56) ^ (source.Bits() >> (30 + source.Below(34)));
      significand |= ExtendedFormat::kIntegerBit;
      break;
    case 3:
      return {(source.Bits() >> 1) >> source.Below(63) | 1,
              static_cast<std::uint16_t>(source.Below(2) << 15)};
    default:
      break;
  }
  significand |= ExtendedFormat::kIntegerBit;
  if (exponent == -1 && significand > kQuarterPi) significand = kQuarterPi - (significand >> 3);
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  return {significand | 1, static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kBias))};
}

TEST(SoftTangentTest, CorrectlyRoundedWithinTheFastPathsBound) {
  soft_testing::OperandSource source(2026);
  soft_testing::PrimitiveTally tally;
  Mpfr exact(512), argument(64);
  const int count = testing::SampleCount(30000, 2000000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits t = RandomArgument(source);
    soft_testing::SetExtended(argument.get(), t);
    mpfr_tan(exact.get(), argument.get(), MPFR_RNDN);
    const Approximation approximation = ApproximateTangent(FiniteFrom(Unpack(t).value));
    const TangentPair<ExtendedBits> ours = PartialTangent(t);
    ASSERT_EQ(ours.x, kOne) << t;
    ASSERT_TRUE(tally.Check(approximation, ours.y, exact.get())) << t;
#if defined(TORVANIX_HAS_X87_REFERENCE)
    x87::Reset();
    const TangentPair<long double> x87Pair = x87::PartialTangent(soft_testing::ToLongDouble(t));
    ASSERT_EQ(soft_testing::FromLongDouble(x87Pair.x), kOne) << t;
    tally.CountX87(soft_testing::FromLongDouble(x87Pair.y), ours.y, exact.get());
#endif
  }
  EXPECT_TRUE(tally.Report("FPTAN"));
}

// The careful path alone: within its error bound at every word count, correctly rounded.
TEST(SoftTangentTest, CarefulPathHoldsItsBoundAndIsCorrectlyRounded) {
  soft_testing::OperandSource source(80);
  Mpfr exact(1200), argument(64);
  const int count = testing::SampleCount(300, 30000);
  for (int i = 0; i < count; ++i) {
    const ExtendedBits t = RandomArgument(source);
    soft_testing::SetExtended(argument.get(), t);
    mpfr_tan(exact.get(), argument.get(), MPFR_RNDN);
    const FiniteOperand finite = FiniteFrom(Unpack(t).value);
    for (const int words : kCarefulWordCounts) {
      ASSERT_TRUE(soft_testing::BigBoundHolds(CarefulTangent(finite, words), exact.get()))
          << t << " at " << words << " words";
    }
    const ExtendedBits careful =
        RoundCarefully([&](int words) { return CarefulTangent(finite, words); });
    ASSERT_EQ(careful, soft_testing::RoundToExtendedReference(exact.get())) << t;
  }
}

// Zeros keep their sign; NaNs come back quieted in both; beyond Pi64 / 4, at an infinity or
// an unsupported encoding both are the default NaN.
TEST(SoftTangentTest, SpecialArgumentsGiveTheirPairs) {
  struct Case {
    ExtendedBits t, x, y;
  };
  const ExtendedBits nan{0x8000000000000005, 0x7FFF}, quiet{0xC000000000000005, 0x7FFF};
  const Case cases[] = {
      {{0, 0x0000}, kOne, {0, 0x0000}},
      {{0, 0x8000}, kOne, {0, 0x8000}},
      {{kQuarterPi, 0x3FFE}, kOne, kOne},  // tan(Pi64 / 4) rounds to 1
      {{kQuarterPi, 0xBFFE}, kOne, {ExtendedFormat::kIntegerBit, 0xBFFF}},
      {{kQuarterPi + 1, 0x3FFE}, DefaultNaN(), DefaultNaN()},
      {{ExtendedFormat::kIntegerBit, 0x3FFF}, DefaultNaN(), DefaultNaN()},
      {Infinity(false), DefaultNaN(), DefaultNaN()},
      {nan, quiet, quiet},
      {{0x4000000000000000, 0x3FFD}, DefaultNaN(), DefaultNaN()},  // unnormal
  };
  for (const Case& c : cases) {
    const TangentPair<ExtendedBits> pair = PartialTangent(c.t);
    EXPECT_EQ(pair.x, c.x) << c.t;
    EXPECT_EQ(pair.y, c.y) << c.t;
  }
}

}  // namespace
}  // namespace torvanix::soft
