// The bare PC's last screen and the report's pages, as text.
#include "barepc/report_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torvanix::bare {
namespace {

ProbeTally Tally(const char* mnemonic, int failed, bool notSupported = false) {
  ProbeTally tally{mnemonic};
  tally.exact = 3;
  tally.failed = failed;
  tally.notSupported = notSupported;
  return tally;
}

TEST(ReportScreenTest, TheLastScreenListsTheFailingAndMissingGroupsFolded) {
  std::vector<ProbeTally> tallies = {Tally("fadd", 2), Tally("fsin", 0), Tally("fcomi", 0, true),
                                     Tally("#mf", 1)};
  const std::vector<std::string> screen =
      SummaryScreen(tallies, "521 passed, 3 failed", "torvanix exit 1", false);
  const std::vector<std::string> expected = {"torvanix: the check on this PC is done",
                                             "",
                                             "failing: fadd, #mf",
                                             "not supported by this CPU: fcomi",
                                             "",
                                             "521 passed, 3 failed",
                                             "torvanix exit 1"};
  EXPECT_EQ(screen, expected);
  // QEMU's 60-odd failing groups: folded to the width, cut with a count where they overflow.
  tallies.clear();
  for (int i = 0; i < 200; ++i)
    tallies.push_back(Tally(("fsqrt/pc" + std::to_string(i)).c_str(), 1));
  const std::vector<std::string> many =
      SummaryScreen(tallies, "1 passed, 200 failed", "torvanix exit 1", true);
  EXPECT_LE(many.size(), kScreenHeight);
  for (const std::string& line : many) EXPECT_LE(line.size(), kScreenWidth) << line;
  EXPECT_NE(many[many.size() - 7].find(" more"), std::string::npos) << many[many.size() - 7];
  EXPECT_EQ(many.back(), "any other key switches the machine off.");
}

TEST(ReportScreenTest, ThePagesMoveByTheKeysAndStopAtEitherEndAndSide) {
  std::string report;
  for (int i = 1; i <= 60; ++i) report += "line " + std::to_string(i) + "\n";
  report += std::string(80, 'x') + std::string(50, 'y') + "\n";
  const std::vector<std::string_view> lines = LinesOf(report);
  ASSERT_EQ(lines.size(), 61U);
  ReportPager pager(lines);
  EXPECT_EQ(pager.Screen().front(), "line 1");
  EXPECT_EQ(pager.Screen().back(),
            "lines 1-24 of 61, column 1: PgUp PgDn Home End arrows; other keys: off");
  struct Step {
    std::uint8_t scanCode;
    std::size_t top, left;
  };
  const Step steps[] = {{0x48, 0, 0},   {0x50, 1, 0},   {0x51, 25, 0},  {0x51, 37, 0},
                        {0x51, 37, 0},  {0x4D, 37, 40}, {0x4D, 37, 80}, {0x4D, 37, 80},
                        {0x4B, 37, 40}, {0x49, 13, 40}, {0x47, 0, 0},   {0x4F, 37, 0}};
  for (const Step& step : steps) {
    EXPECT_TRUE(pager.Press(step.scanCode));
    EXPECT_EQ(pager.Top(), step.top) << int{step.scanCode};
    EXPECT_EQ(pager.Left(), step.left) << int{step.scanCode};
  }
  EXPECT_EQ(pager.Screen().size(), kScreenHeight);
  for (const std::string& row : pager.Screen()) EXPECT_LE(row.size(), kScreenWidth) << row;
  EXPECT_EQ(pager.Screen()[23], std::string(80, 'x'));
  EXPECT_FALSE(pager.Press(0x1C)) << "Enter ends the pages";
}

}  // namespace
}  // namespace torvanix::bare
