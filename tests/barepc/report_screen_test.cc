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
  const std::vector<std::string> expected = {
      "torvanix: the check on this PC is done", "", "failing: fadd, #mf",
      "not supported by this CPU: fcomi", "", "521 passed, 3 failed", "torvanix exit 1"};
  EXPECT_EQ(screen, expected);
  // QEMU's 60-odd failing groups: folded to the width, cut with a count where they overflow.
  tallies.clear();
  for (int i = 0; i < 200; ++i) tallies.push_back(Tally(("fsqrt/pc" + std::to_string(i)).c_str(), 1));
  const std::vector<std::string> many = SummaryScreen(tallies, "1 passed, 200 failed", "torvanix exit 1", true);
  EXPECT_LE(many.size(), kScreenHeight);
  for (const std::string& line : many) EXPECT_LE(line.size(), kScreenWidth) << line;
  EXPECT_NE(many[many.size() - 7].find(" more"), std::string::npos) << many[many.size() - 7];
  EXPECT_EQ(many.back(), "any other key switches the machine off.");
}

TEST(ReportScreenTest, ThePagesMoveByTheKeysAndStopAtEitherEnd) {
  std::string report;
  for (int i = 1; i <= 60; ++i) report += "line " + std::to_string(i) + "\n";
  report += std::string(100, 'x') + "\n";
  const std::vector<std::string> lines = FoldedLines(report);
  ASSERT_EQ(lines.size(), 62U) << "the long line folded in two";
  EXPECT_EQ(lines[61], std::string(20, 'x'));
  ReportPager pager(lines);
  EXPECT_EQ(pager.Screen().front(), "line 1");
  EXPECT_EQ(pager.Screen().back().substr(0, 17), "lines 1-24 of 62:");
  struct Step {
    std::uint8_t scanCode;
    std::size_t top;
  };
  const Step steps[] = {{0x48, 0}, {0x50, 1}, {0x51, 25}, {0x51, 38}, {0x51, 38},
                        {0x49, 14}, {0x47, 0}, {0x4F, 38}};
  for (const Step& step : steps) {
    EXPECT_TRUE(pager.Press(step.scanCode));
    EXPECT_EQ(pager.Top(), step.top) << int{step.scanCode};
  }
  EXPECT_EQ(pager.Screen().size(), kScreenHeight);
  EXPECT_FALSE(pager.Press(0x1C)) << "Enter ends the pages";
}

}  // namespace
}  // namespace torvanix::bare
