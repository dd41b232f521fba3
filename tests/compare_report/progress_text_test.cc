// The comparison's progress line in a terminal of 80 columns and of 40.
#include "compare_report/progress_text.h"

#include <gtest/gtest.h>

namespace torvanix {
namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

TEST(ProgressTextTest, TheLongestFormThatFitsTheTerminal) {
  const RunProgress progress{452, 1000, 2, 24, "multiplication Double"};
  EXPECT_EQ(ComparisonProgressText(progress, 40 * kSecond, 79),
            "comparing: 3 of 24 rows, multiplication Double, 45.2 %, 0:48 left");
  EXPECT_EQ(ComparisonProgressText(progress, 40 * kSecond, 39),
            "3/24 multiplication Double 45.2 % 0:48");
  EXPECT_EQ(ComparisonProgressText(progress, 40 * kSecond, 20), "3/24 45.2 % 0:48");
  // Before the first block is done there is no pace to tell the time left from.
  EXPECT_EQ(ComparisonProgressText({0, 1000, 0, 14, "fadd"}, kSecond, 79),
            "comparing: 1 of 14 rows, fadd, 0.0 %");
  // Every form of the longest names of a report fits in 40 columns.
  const RunProgress longest{123456789, 24000000000, 23, 24, "multiplication Double"};
  EXPECT_LE(ComparisonProgressText(longest, 99999 * kSecond, 39).size(), 39U);
}

TEST(ProgressTextTest, TheTimeLeftInMinutesOrHours) {
  EXPECT_EQ(TimeLeftText(0), "0:00");
  EXPECT_EQ(TimeLeftText(59 * kSecond + kSecond / 2), "0:59");
  EXPECT_EQ(TimeLeftText(725 * kSecond), "12:05");
  EXPECT_EQ(TimeLeftText(10929 * kSecond), "3:02:09");
}

}  // namespace
}  // namespace torvanix
