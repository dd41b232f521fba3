// The progress line: when it shows, how it rewrites itself, and that it leaves a clean row.
#include "report/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace torvanix {
namespace {

constexpr std::int64_t kMillisecond = 1'000'000;

TEST(ProgressLineTest, ShowsAfterASecondAtMostFiveTimesASecondAndWipesItself) {
  std::ostringstream err;
  ProgressLine progress(err, true, 500 * kMillisecond);
  int built = 0;
  auto update = [&](std::int64_t milliseconds, const std::string& text) {
    progress.Update(milliseconds * kMillisecond, [&](std::size_t) {
      ++built;
      return text;
    });
  };
  update(1499, "too early");
  update(1500, "first");
  update(1699, "too soon after");
  update(1700, "2nd");  // shorter: padded over the first
  EXPECT_EQ(err.str(), "\rfirst\r2nd  ");
  EXPECT_EQ(built, 2) << "the text is built only when it is shown";
  progress.Wipe();
  EXPECT_EQ(err.str(), "\rfirst\r2nd  \r     \r");
  progress.Wipe();  // nothing left to wipe
  update(1900, "after");
  EXPECT_EQ(err.str(), "\rfirst\r2nd  \r     \r\rafter");
}

TEST(ProgressLineTest, ALineNotEnabledWritesNothing) {
  std::ostringstream err;
  ProgressLine progress(err, false, 0);
  progress.Update(60'000 * kMillisecond, [](std::size_t) { return std::string("never"); });
  progress.Wipe();
  EXPECT_EQ(err.str(), "");
}

// A 40-column terminal asks for texts of 39 characters at most, and gets no more than that
// even from a text too long.
TEST(ProgressLineTest, StaysOneColumnShortOfTheTerminal) {
  for (const std::size_t columns : {40, 80}) {
    std::ostringstream err;
    ProgressLine progress(err, true, 0, columns);
    std::size_t asked = 0;
    progress.Update(2000 * kMillisecond, [&](std::size_t width) {
      asked = width;
      return std::string(200, 'x');
    });
    EXPECT_EQ(asked, columns - 1);
    EXPECT_EQ(err.str(), "\r" + std::string(columns - 1, 'x'));
  }
}

}  // namespace
}  // namespace torvanix
