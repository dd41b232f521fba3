// The shares of the reports: a share rounds down, in integers.
#include "report/report_text.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace torvanix
