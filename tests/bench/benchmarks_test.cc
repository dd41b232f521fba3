// The benchmark screens with scripted keys and a fixed clock.
#include "bench/benchmarks.h"

#include <gtest/gtest.h>

#include <string_view>

#include "support/benchmark_texts.h"
#include "support/program_fixture.h"

namespace torvanix {
namespace {

using testing::ExpectedScreen;
using testing::kOneDoublePrompt;
using testing::kOneSinglePrompt;
using testing::kTwoDoublePrompt;
using testing::kTwoSinglePrompt;
using testing::ProgramFixture;
using testing::ResultRow;
using testing::ScreenText;

// Returns the benchmark of the table with the given name.
const BenchmarkDefinition& Named(std::string_view name) {
  for (const BenchmarkDefinition& bench : kBenchmarkTable) {
    if (bench.name == name) return bench;
  }
  // An unknown name fails the test without ending it, and since a reference has to be returned,
  // the first benchmark then runs in its place.
  ADD_FAILURE() << "no benchmark " << name;
  return kBenchmarkTable[0];
}

// The fixed clock gives the start and the end the same time. The differing runs of spaces put both
// times in the same column.
const std::string kStart = "START TIME =  10:20:30";
const std::string kEnd = "END TIME =    10:20:30";

// The scripted keys are an entry ended by Return and then one key for the wait after the result,
// first for Single and then for Double.
TEST(BenchmarkScreenTest, TwoOperandBenchmark) {
  ProgramFixture run;
  run.terminal.QueueText("1.5,2.5\rk1.5,2.5\rk");
  RunBenchmark(run.program, Named("addition"));
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(80, 14, 1, false,
                           {"01:20,000 additions", "02: ", "03:" + kTwoSinglePrompt + "1.5,2.5",
                            "04:" + kStart, "05:" + kEnd, "06: ", "07:" + ResultRow(" 4"),
                            "08: ", "09:" + kTwoDoublePrompt + "1.5,2.5", "10:" + kStart,
                            "11:" + kEnd, "12: ", "13:" + ResultRow(" 4")}));
  // The loop variable ends one past the last repetition: 20,000 repetitions leave 20001.
  EXPECT_EQ(run.program.vars.LoopIndex, 20001);
  // One reading at the start and one at the end, for each of the two precisions.
  EXPECT_EQ(run.clock.reads(), 4);
}

TEST(BenchmarkScreenTest, OneOperandBenchmark) {
  ProgramFixture run;
  // The last field, 50, rounds the displayed time up, and the carry gives 24:00:00 rather than
  // wrapping to 00:00:00.
  run.clock.reading = {23, 59, 59, 50};
  run.terminal.QueueText("2\rk2\rk");
  RunBenchmark(run.program, Named("square root"));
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
  // The refused entry uses up two rows, the prompt's and the message's, so the Single start time
  // stands on row 6 instead of row 4.
  run.terminal.QueueText("abc\r1\rk1\rk");
  RunBenchmark(run.program, Named("sine"));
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
  // The full row pushes the start time down to row 5, with row 4 left blank. The short Double
  // entry adds no row, so its start time on row 11 directly follows its prompt.
  run.terminal.QueueText("1.500000,2.50000\rk1,2\rk");
  RunBenchmark(run.program, Named("multiplication"));
  EXPECT_EQ(ScreenText(run.terminal.shown()),
            ExpectedScreen(
                80, 15, 1, false,
                {"01:20,000 multiplications", "02: ", "03:" + kTwoSinglePrompt + "1.500000,2.50000",
                 "04:", "05:" + kStart, "06:" + kEnd, "07: ", "08:" + ResultRow(" 3.75"),
                 "09: ", "10:" + kTwoDoublePrompt + "1,2", "11:" + kStart, "12:" + kEnd,
                 "13: ", "14:" + ResultRow(" 2")}));
}

TEST(BenchmarkWaitTest, KeysAndBreaksQueuedDuringTheLoopEndTheWaitAtOnce) {
  // The clock's first reading is the Single start: a break requested then is pending
  // throughout the loop and is taken as the key of the Single result's wait.
  ProgramFixture run;
  run.clock.onRead = [&](int reading) {
    if (reading == 1) run.terminal.RequestBreak();
  };
  // No key stands between the two entries, because the break takes that place. Were it lost, the
  // Single wait would take the 1 of the second entry, leaving .5,2.5 and a sum of 3 instead of 4.
  run.terminal.QueueText("1.5,2.5\r1.5,2.5\rk");
  RunBenchmark(run.program, Named("addition"));
  EXPECT_EQ(run.terminal.waits(), 0) << "no wait ever blocked";
  EXPECT_EQ(run.program.vars.KeyString, "k");
  // The Double prompt on row 9 shows that the break ended only the wait and not the benchmark.
  EXPECT_EQ(run.program.console.screen.RowText(9).substr(0, 25), kTwoDoublePrompt.substr(0, 25));
  EXPECT_EQ(DoubleBits(run.program.vars.DoubleResult), DoubleBits(4.0));
}

}  // namespace
}  // namespace torvanix
