// The fixed-point helpers and the two rounding tests of the primitives: the reciprocal's
// bound, and which approximations the midpoint test decides at normal, denormal and
// overflowing exponents, at 128 bits and on multiword numbers.
#include <gtest/gtest.h>

#include <random>

#include "soft/mpfr_reference.h"
#include "soft/soft_careful.h"
#include "soft/soft_fixed.h"
#include "soft/soft_operands.h"

namespace torvanix::soft {
namespace {

TEST(SoftFixedTest, ReciprocalIsWithinItsBoundOfTheInverse) {
  std::mt19937_64 random(5);
  soft_testing::Mpfr exact(400), approximation(400);
  for (int i = 0; i < 20000; ++i) {
    UInt128 b(random() | (std::uint64_t{1} << 63), random());
    if (i % 7 == 0) b = UInt128(~std::uint64_t{0}, random());  // the all-ones top word
    if (i % 11 == 0) b = UInt128(std::uint64_t{1} << 63, random() >> (random() % 64));
    soft_testing::SetScaled(exact.get(), b, -127);
    mpfr_ui_div(exact.get(), 1, exact.get(), MPFR_RNDN);
    soft_testing::SetScaled(approximation.get(), Reciprocal(b), -127);
    mpfr_sub(exact.get(), exact.get(), approximation.get(), MPFR_RNDN);
    mpfr_mul_2si(exact.get(), exact.get(), 127, MPFR_RNDN);
    const double unitsBelow = mpfr_get_d(exact.get(), MPFR_RNDN);
    ASSERT_GE(unitsBelow, -2.0) << b.High() << " " << b.Low();
    ASSERT_LE(unitsBelow, 5.5) << b.High() << " " << b.Low();
  }
}

// 1.0 x 2^exponent with the dropped half of its 128 bits set to low.
Approximation At(int exponent, std::uint64_t low, std::uint64_t error,
                 std::uint64_t high = 1ULL << 63) {
  return {false, exponent, UInt128(high, low), error};
}

TEST(SoftFixedTest, MidpointTestDecidesOnlyBeyondTheError) {
  struct Case {
    Approximation approximation;
    Decision decision;
    ExtendedBits expected;  // when decided
  };
  const std::uint64_t half = 1ULL << 63;
  const ExtendedBits one{1ULL << 63, 0x3FFF}, oneUp{(1ULL << 63) + 1, 0x3FFF};
  const Case cases[] = {
      {At(0, half + 9, 8), Decision::Decided, oneUp},
      {At(0, half + 8, 8), Decision::TooClose, {}},
      {At(0, half - 8, 8), Decision::TooClose, {}},
      {At(0, half - 9, 8), Decision::Decided, one},
      {At(0, 3, 8), Decision::Decided, one},  // near a representable value: no boundary there
      {At(16383, ~0ULL, 8, ~0ULL), Decision::Decided, Infinity(false)},  // rounds past the top
      {At(16383, half - 9, 8, ~0ULL), Decision::Decided, {~0ULL, 0x7FFE}},
      // Below the normal range the boundary moves up: 2^-16383 keeps 63 bits.
      {At(-16383, 0, 8, half | 1), Decision::TooClose, {}},
      {At(-16383, 9, 8, half | 1), Decision::Decided, {half / 2 + 1, 0}},
      {At(-16383, 0, 8, half | 2), Decision::Decided, {half / 2 + 1, 0}},
      // 2^-16446 is half the smallest denormal: decided only beyond the error.
      {At(-16446, 9, 8), Decision::Decided, {1, 0}},
      {At(-16446, 8, 8), Decision::TooClose, {}},
      {At(-16447, ~0ULL, 8, ~0ULL), Decision::TooClose, {}},
      {At(-16447, 0, 8), Decision::Decided, {0, 0}},
      {At(-20000, 0, 8), Decision::Decided, {0, 0}},
  };
  for (const Case& c : cases) {
    ExtendedBits result;
    const Decision decision = RoundApproximation(c.approximation, result);
    EXPECT_EQ(decision, c.decision)
        << c.approximation.exponent << " " << c.approximation.significand.Low();
    if (decision == Decision::Decided && c.decision == Decision::Decided) {
      EXPECT_EQ(result, c.expected);
    }
  }
}

// The same boundaries on a careful result: value 1.0 x 2^scale, a few units off a midpoint
// at the last word.
TEST(SoftFixedTest, MultiwordMidpointTestMatches) {
  for (const int count : kCarefulWordCounts) {
    BigApproximation approximation;
    approximation.value = BigFromInteger(count, 1ULL << 63);
    approximation.value.words[1] = 1ULL << 63;  // exactly a half above 1.0 x 2^63
    approximation.error = 16;
    ExtendedBits result;
    EXPECT_EQ(RoundBigApproximation(approximation, result), Decision::TooClose);
    approximation.value.words[count - 1] = 17;  // past the error, above the half
    ASSERT_EQ(RoundBigApproximation(approximation, result), Decision::Decided);
    EXPECT_EQ(result, (ExtendedBits{(1ULL << 63) + 1, 0x3FFF + 63}));
    approximation.scale = -16382 - 63 - 64;  // the same bits, 64 binades below normal
    ASSERT_EQ(RoundBigApproximation(approximation, result), Decision::Decided);
    EXPECT_EQ(result, (ExtendedBits{1, 0}));
    approximation.scale = -16382 - 63 - 66;  // far below half the smallest denormal
    ASSERT_EQ(RoundBigApproximation(approximation, result), Decision::Decided);
    EXPECT_EQ(result, (ExtendedBits{0, 0}));
  }
}

}  // namespace
}  // namespace torvanix::soft
