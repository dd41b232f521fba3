// The shares and times of the reports, in integers: a share rounds down, a time to the
// nearest hundredth as the C library's %.2f does.
#include "report/report_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>

#include "base/types.h"

namespace torvanix {
namespace {

TEST(ReportTextTest, AShareRoundsDownToFourDecimals) {
  struct Case {
    std::uint64_t part, whole;
    const char* text;
  };
  const Case cases[] = {
      {2, 3, "66.6666"},                           // down, never to the nearest
      {1, 1'000'000, "0.0001"},                    // leading zeros kept
      {999'999, 1'000'000, "99.9999"},             // just short of all of it is not 100
      {1'000'000'000, 1'000'000'000, "100.0000"},  // the products stay within 64 bits
      {0, 0, "0.0000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShareText(c.part, c.whole), c.text) << c.part << "/" << c.whole;
}

// The C library's text of the same value.
std::string PrintfText(double nanoseconds) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", nanoseconds);
  return text;
}

TEST(ReportTextTest, NanosecondsRoundToTheNearestHundredthAsPrintfDoes) {
  struct Case {
    double nanoseconds;
    const char* text;
  };
  const Case cases[] = {
      {0, "0.00"},
      {50, "50.00"},
      {0.125, "0.12"},  // an exact half goes to the even hundredth
      {0.375, "0.38"},
      {0.005, "0.01"},              // just above a half: 0.005 is not exact
      {DoubleFromBits(1), "0.00"},  // the least subnormal
      {1234.5678, "1234.57"},
      {9007199254740991.0, "9007199254740991.00"},  // 2 to the 53 less 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NanosecondsText(c.nanoseconds), c.text) << c.nanoseconds;
    EXPECT_EQ(NanosecondsText(c.nanoseconds), PrintfText(c.nanoseconds)) << c.nanoseconds;
  }
  // Times per repetition as --bench divides them out, and values of every binade below 2^40.
  std::mt19937_64 random(28);
  for (int i = 0; i < 20000; ++i) {
    const double quotient = static_cast<double>(random() % 10'000'000'000) / (1 + random() % 20000);
    const double any = DoubleFromBits(random() % 0x4270000000000000);
    for (const double value : {quotient, any}) {
      ASSERT_EQ(NanosecondsText(value), PrintfText(value)) << value;
    }
  }
}

}  // namespace
}  // namespace torvanix
