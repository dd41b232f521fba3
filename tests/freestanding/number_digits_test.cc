// The digits of integers against the C library's formatter and std::to_string.
#include "freestanding/number_digits.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

namespace torvanix {
namespace {

constexpr std::uint64_t kValues[] = {0,
                                     1,
                                     0xA,
                                     0xF,
                                     0x10,
                                     0xABCDEF,
                                     0x7FFFFFFF,
                                     0xFFFFFFFF,
                                     0x100000000,
                                     0x8000000000000000,
                                     ~std::uint64_t{0}};

TEST(NumberDigitsTest, HexDigitsAreSnprintfs) {
  for (const std::uint64_t value : kValues) {
    for (const int digits : {0, 1, 2, 4, 8, 16, 20}) {
      char upper[32], lower[32];
      std::snprintf(upper, sizeof upper, "%0*llX", digits, static_cast<unsigned long long>(value));
      std::snprintf(lower, sizeof lower, "%0*llx", digits, static_cast<unsigned long long>(value));
      EXPECT_EQ(HexText(value, digits), upper) << digits;
      EXPECT_EQ(HexText(value, digits, HexLetters::Lower), lower) << digits;
    }
  }
}

TEST(NumberDigitsTest, DecimalDigitsAreToStrings) {
  for (const std::uint64_t value : kValues) EXPECT_EQ(DecimalText(value), std::to_string(value));
  const std::int64_t signedValues[] = {0,
                                       1,
                                       -1,
                                       9,
                                       -10,
                                       12345,
                                       -987654321,
                                       std::numeric_limits<std::int64_t>::max(),
                                       std::numeric_limits<std::int64_t>::min()};
  for (const std::int64_t value : signedValues) {
    EXPECT_EQ(DecimalText(value), std::to_string(value));
  }
}

}  // namespace
}  // namespace torvanix
