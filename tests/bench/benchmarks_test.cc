// The benchmark screens with scripted keys and a fixed clock, and every benchmark's results.
#include "bench/benchmarks.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace torvanix {
namespace {

using testing::ExpectedScreen;
using testing::ProgramFixture;
using testing::ScreenText;

const std::string kTwoSinglePrompt =
    "Please enter two single precision numbers separated by a comma? ";
const std::string kTwoDoublePrompt =
    "Please enter two double precision reals separated by a comma? ";
const std::string kOneSinglePrompt = "Please enter a single precision real? ";
const std::string kOneDoublePrompt = "Please enter a double precision real? ";
const std::string kStart = "START TIME =  10:20:30";
const std::string kEnd = "END TIME =    10:20:30";

std::string ResultRow(const std::string& numberText) {
  return "The result is " + numberText + "  Please hit any key to continue";
}

TEST(BenchmarkScreenTest, TwoOperandBenchmark) {
  ProgramFixture run;
  run.terminal.QueueText("1.5,2.5\rk1.5,2.5\rk");
  RunAdditionBenchmark(run.program);
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(80, 14, 1, false,
                           {"01:20,000 additions", "02: ", "03:" + kTwoSinglePrompt + "1.5,2.5",
                            "04:" + kStart, "05:" + kEnd, "06: ", "07:" + ResultRow(" 4"),
                            "08: ", "09:" + kTwoDoublePrompt + "1.5,2.5", "10:" + kStart,
                            "11:" + kEnd, "12: ", "13:" + ResultRow(" 4")}));
  EXPECT_EQ(run.program.vars.LoopIndex, 20001);
  EXPECT_EQ(run.clock.reads(), 4);
}

TEST(BenchmarkScreenTest, OneOperandBenchmark) {
  ProgramFixture run;
  run.clock.reading = {23, 59, 59, 50};
  run.terminal.QueueText("2\rk2\rk");
  RunSquareRootBenchmark(run.program);
  const std::string start = "START TIME =  24:00:00";
  const std::string end = "END TIME =    24:00:00";
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(80, 14, 1, false,
                           {"01:20,000 square roots", "02: ", "03:" + kOneSinglePrompt + "2",
                            "04:" + start, "05:" + end, "06: ", "07:" + ResultRow(" 1.414214"),
                            "08: ", "09:" + kOneDoublePrompt + "2", "10:" + start, "11:" + end,
                            "12: ", "13:" + ResultRow(" 1.414213562373095")}));
}

TEST(BenchmarkScreenTest, RejectedEntryIsAskedForAgainBeforeTheTiming) {
  ProgramFixture run;
  run.terminal.QueueText("abc\r1\rk1\rk");
  RunSineBenchmark(run.program);
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(
                80, 16, 1, false,
                {"01:5,000 sines", "02: ", "03:" + kOneSinglePrompt + "abc", "04:?Redo from start",
                 "05:" + kOneSinglePrompt + "1", "06:" + kStart, "07:" + kEnd,
                 "08: ", "09:" + ResultRow(" .841471"), "10: ", "11:" + kOneDoublePrompt + "1",
                 "12:" + kStart, "13:" + kEnd, "14: ", "15:" + ResultRow(" .8414709848078965")}));
  EXPECT_EQ(run.program.vars.LoopIndex, 5001);
}

TEST(BenchmarkScreenTest, EntryReachingTheLastColumnAddsARow) {
  // The prompt and "? " fill 64 columns, so a 16-character entry ends in column 80.
  ProgramFixture run;
  run.terminal.QueueText("1.500000,2.50000\rk1,2\rk");
  RunMultiplicationBenchmark(run.program);
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(
                80, 15, 1, false,
                {"01:20,000 multiplications", "02: ", "03:" + kTwoSinglePrompt + "1.500000,2.50000",
                 "04:", "05:" + kStart, "06:" + kEnd, "07: ", "08:" + ResultRow(" 3.75"),
                 "09: ", "10:" + kTwoDoublePrompt + "1,2", "11:" + kStart, "12:" + kEnd,
                 "13: ", "14:" + ResultRow(" 2")}));
}

TEST(BenchmarkTableTest, EveryBenchmarkFromItsMenuItem) {
  struct Case {
    const char* menuKeys;  // main-menu item, then sub-menu item
    const char* heading;
    bool twoOperands;
    Integer loopIndexAfter;
    const char* typed;
    const char* singleText;
    const char* doubleText;
  };
  const Case cases[] = {
      {"11", "20,000 additions", true, 20001, "1.5,2.5", " 4", " 4"},
      {"12", "20,000 subtractions", true, 20001, "1,3", "-2", "-2"},
      {"13", "20,000 multiplications", true, 20001, "1.5,2.5", " 3.75", " 3.75"},
      {"14", "20,000 divisions", true, 20001, "1,4", " .25", " .25"},
      {"14", "20,000 divisions", true, 20001, "1,0", " 1.701412E+38", " 1.701411834604692D+38"},
      {"15", "20,000 square roots", false, 20001, "-4", " 0", " 0"},
      {"21", "5,000 sines", false, 5001, "1", " .841471", " .8414709848078965"},
      {"22", "5,000 cosines", false, 5001, "1", " .5403023", " .5403023058681398"},
      {"23", "5,000 tangents", false, 5001, "1", " 1.557408", " 1.557407724654902"},
      {"24", "5,000 arctangents", false, 5001, "1", " .7853982", " .7853981633974483"},
      {"31", "5,000 Exponents", false, 5001, "1", " 2.718282", " 2.718281828459045"},
      {"32", "5,000 Natural Logs", false, 5001, "10", " 2.302585", " 2.302585092994046"},
      {"33", "5,000 Powers", true, 5001, "2,10", " 1024", " 1024"},
  };
  for (const Case& c : cases) {
    // The script ends at the Double result's wait, so the screen is the finished benchmark.
    ProgramFixture run;
    const std::string typed = c.typed;
    run.terminal.QueueText(std::string(c.menuKeys) + typed + "\rk" + typed + "\r");
    EXPECT_EQ(run.Run(), -1);
    const Screen& shown = run.program.console.screen;
    const std::string singlePrompt = c.twoOperands ? kTwoSinglePrompt : kOneSinglePrompt;
    const std::string doublePrompt = c.twoOperands ? kTwoDoublePrompt : kOneDoublePrompt;
    auto row = [&](int r) {
      const std::string text = shown.RowText(r);
      return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(1), c.heading);
    EXPECT_EQ(row(3), singlePrompt + typed) << c.heading;
    EXPECT_EQ(row(7), ResultRow(c.singleText)) << c.heading;
    EXPECT_EQ(row(9), doublePrompt + typed) << c.heading;
    EXPECT_EQ(row(13), ResultRow(c.doubleText)) << c.heading;
    EXPECT_EQ(run.program.vars.LoopIndex, c.loopIndexAfter) << c.heading;
    // A key ends that wait, and the same sub-menu is drawn again.
    ProgramFixture back;
    back.terminal.QueueText(std::string(c.menuKeys) + typed + "\rk" + typed + "\rk");
    EXPECT_EQ(back.Run(), -1);
    EXPECT_EQ(back.program.console.screen.RowText(5).substr(24, 6),
              std::string(c.menuKeys[0] == '1'   ? "Simple"
                          : c.menuKeys[0] == '2' ? "Trigon"
                                                 : "Transc"))
        << c.heading;
  }
}

TEST(BenchmarkWaitTest, KeysAndBreaksQueuedDuringTheLoopEndTheWaitAtOnce) {
  // The clock's first reading is the Single start: a break requested then is pending
  // throughout the loop and is taken as the key of the Single result's wait.
  ProgramFixture run;
  run.clock.onRead = [&](int reading) {
    if (reading == 1) run.terminal.RequestBreak();
  };
  run.terminal.QueueText("1.5,2.5\r1.5,2.5\rk");
  RunAdditionBenchmark(run.program);
  EXPECT_EQ(run.terminal.waits(), 0) << "no wait ever blocked";
  EXPECT_EQ(run.program.vars.KeyString, "k");
  EXPECT_EQ(run.program.console.screen.RowText(9).substr(0, 25), kTwoDoublePrompt.substr(0, 25));
  EXPECT_EQ(DoubleBits(run.program.vars.DoubleResult), DoubleBits(4.0));
}

}  // namespace
}  // namespace torvanix
