// The word reciprocal and the division by it against the 128-bit division: random divisors,
// the ends of every table interval, and the divisors next to 2^63 and 2^64.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "soft/soft_word_division.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

// Divisors where the steps' truncations are tightest: each table interval's ends and the
// words next to them, and the divisors near 2^63 and 2^64.
std::vector<std::uint64_t> EdgeDivisors() {
  std::vector<std::uint64_t> divisors;
  for (std::uint64_t top = 256; top < 512; ++top) {
    for (std::uint64_t k = 0; k < 64; ++k) {
      divisors.push_back((top << 55) + k);
      divisors.push_back(((top + 1) << 55) - 1 - k);
    }
  }
  for (std::uint64_t k = 0; k < 4096; ++k) {
    divisors.push_back((std::uint64_t{1} << 63) + k);
    divisors.push_back(~std::uint64_t{0} - k);
  }
  return divisors;
}

// Calls check on every edge divisor, then on count random ones drawn from seed.
template <typename Check>
void ForEachDivisor(std::uint64_t seed, int count, const Check& check) {
  for (const std::uint64_t d : EdgeDivisors()) check(d);
  std::mt19937_64 random(seed);
  for (int i = 0; i < count; ++i) check(random() | (std::uint64_t{1} << 63));
}

TEST(SoftWordDivisionTest, ReciprocalIsTheQuotientOfAllOnes) {
  const UInt128 allOnes(~std::uint64_t{0}, ~std::uint64_t{0});
  ForEachDivisor(11, testing::SampleCount(100000, 100000000), [&](std::uint64_t d) {
    std::uint64_t remainder = 0;
    const UInt128 expected = DivideWithRemainder(allOnes, d, remainder) - UInt128(1, 0);
    ASSERT_EQ(expected.High(), 0u) << d;
    ASSERT_EQ(ReciprocalWord(d), expected.Low()) << d;
  });
}

TEST(SoftWordDivisionTest, DivisionGivesTheQuotientAndRemainder) {
  std::mt19937_64 random(12);
  ForEachDivisor(13, testing::SampleCount(100000, 30000000), [&](std::uint64_t d) {
    const std::uint64_t v = ReciprocalWord(d);
    // Dividends at the ends (0, and just below d x 2^64) and a random one between.
    const UInt128 dividends[] = {UInt128(0), UInt128(d - 1, ~std::uint64_t{0}),
                                 UInt128(random() % d, random()), UInt128(d >> 1, 0)};
    for (const UInt128& dividend : dividends) {
      std::uint64_t expectedRemainder = 0, remainder = 0;
      const std::uint64_t expected = DivideWithRemainder(dividend, d, expectedRemainder).Low();
      ASSERT_EQ(DivideByReciprocal(dividend.High(), dividend.Low(), d, v, remainder), expected)
          << d << " " << dividend.High() << " " << dividend.Low();
      ASSERT_EQ(remainder, expectedRemainder) << d;
    }
  });
}

}  // namespace
}  // namespace torvanix::soft
