// The single-key reads every screen uses: the poll and the wait for any key.
#include "program/keys.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace torvanix {
namespace {

using testing::ProgramFixture;

TEST(KeysTest, PendingBreakIsReadAsCode3AheadOfQueuedKeys) {
  ProgramFixture run;
  run.terminal.QueueText("5");
  run.terminal.RequestBreak();
  EXPECT_EQ(PollKey(run.program), "\x03");
  EXPECT_EQ(PollKey(run.program), "5");
  EXPECT_EQ(PollKey(run.program), "");
}

TEST(KeysTest, WaitAnyKeyEndsOnAPendingBreakAndKeepsTheQueue) {
  ProgramFixture run;
  run.terminal.QueueText("7");
  run.terminal.RequestBreak();
  WaitAnyKey(run.program);
  EXPECT_EQ(run.program.vars.KeyString, "\x03");
  WaitAnyKey(run.program);
  EXPECT_EQ(run.program.vars.KeyString, "7");
}

}  // namespace
}  // namespace torvanix
