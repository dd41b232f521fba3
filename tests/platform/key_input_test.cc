// Key input from a pipe standing in for the terminal, on a clock the test sets.
#include "platform/key_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "platform/console_tones.h"

namespace torvanix {
namespace {

class KeyInputTest : public ::testing::Test {
 protected:
  KeyInputTest() : fds_(OpenPipe()), input_(fds_[0], KeyDecoder(true), 25) {}
  ~KeyInputTest() override {
    close(fds_[0]);
    if (fds_[1] >= 0) close(fds_[1]);
  }
  static std::array<int, 2> OpenPipe() {
    std::array<int, 2> fds{-1, -1};
    EXPECT_EQ(pipe(fds.data()), 0);
    return fds;
  }
  void Send(const std::string& bytes) {
    ASSERT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void Hangup() {
    close(fds_[1]);
    fds_[1] = -1;
  }

  std::array<int, 2> fds_;
  KeyInput input_;
};

TEST_F(KeyInputTest, LoneEscWaitsOnlyTheEscapeDelay) {
  Send("\x1b");
  ASSERT_TRUE(input_.ReadAvailable(1000));
  EXPECT_EQ(input_.TakeKey(1000), "");
  EXPECT_FALSE(input_.HasKey(1010));
  EXPECT_EQ(input_.TimeUntilComplete(1010), 15);
  EXPECT_EQ(input_.TakeKey(1025), "\x1b");
  EXPECT_EQ(input_.TimeUntilComplete(1025), -1);
}

TEST_F(KeyInputTest, EscWithADigitIsAltOnlyWhenTheyArriveTogether) {
  const String altOne = ScanKeyText(0x78);
  Send(
      "\x1b"
      "1");
  ASSERT_TRUE(input_.ReadAvailable(1000));
  EXPECT_EQ(input_.TakeKey(1000), altOne);
  // The digit within the escape delay of the Esc: what a terminal sends for Alt+1.
  Send("\x1b");
  ASSERT_TRUE(input_.ReadAvailable(2000));
  EXPECT_EQ(input_.TakeKey(2000), "");
  Send("1");
  ASSERT_TRUE(input_.ReadAvailable(2010));
  EXPECT_EQ(input_.TakeKey(2010), altOne);
  // The digit after the delay, read before anyone took the Esc: still two keys.
  Send("\x1b");
  ASSERT_TRUE(input_.ReadAvailable(3000));
  EXPECT_EQ(input_.TakeKey(3000), "");
  Send("1");
  ASSERT_TRUE(input_.ReadAvailable(3030));
  EXPECT_EQ(input_.TakeKey(3030), "\x1b");
  EXPECT_EQ(input_.TakeKey(3030), "1");
  EXPECT_EQ(input_.TakeKey(3030), "");
}

TEST_F(KeyInputTest, SequenceSplitAcrossReadsIsOneKeyAndQueuedKeysKeepTheirOrder) {
  Send("7\x1b[");
  ASSERT_TRUE(input_.ReadAvailable(0));
  EXPECT_EQ(input_.TakeKey(0), "7");
  EXPECT_EQ(input_.TakeKey(20), "");
  Send("1;5D8");
  ASSERT_TRUE(input_.ReadAvailable(20));
  EXPECT_EQ(input_.TakeKey(20), ScanKeyText(0x73));  // Ctrl-left, not Esc and "[1;5D"
  EXPECT_EQ(input_.TakeKey(20), "8");
  EXPECT_EQ(input_.TakeKey(20), "");
}

TEST_F(KeyInputTest, EndOfInputIsReportedNotMistakenForNoKey) {
  Send("a");
  Hangup();
  EXPECT_FALSE(input_.ReadAvailable(0));
  EXPECT_EQ(input_.TakeKey(0), "a");
  EXPECT_FALSE(input_.ReadAvailable(0));
}

TEST(EscapeDelayTest, TakenFromTheEnvironmentWhenItIsANumber) {
  EXPECT_EQ(EscapeDelayFromEnvironment(nullptr), 25);
  EXPECT_EQ(EscapeDelayFromEnvironment(""), 25);
  EXPECT_EQ(EscapeDelayFromEnvironment("100"), 100);
  EXPECT_EQ(EscapeDelayFromEnvironment("0"), 0);
  EXPECT_EQ(EscapeDelayFromEnvironment("10ms"), 25);
  EXPECT_EQ(EscapeDelayFromEnvironment("-5"), 25);
}

TEST(ConsoleTonesTest, SecondToneOneTickAfterTheFirstThenTheDefaults) {
  ConsoleTones tones;
  EXPECT_EQ(tones.TimeUntilDue(0), -1);
  EXPECT_EQ(tones.Start(100), "\x1b[10;1000]\x1b[11;55]\a");
  EXPECT_EQ(tones.TakeDue(154), "");
  EXPECT_EQ(tones.TimeUntilDue(154), 1);
  EXPECT_EQ(tones.TakeDue(155), "\x1b[10;500]\x1b[11;55]\a\x1b[10]\x1b[11]");
  EXPECT_EQ(tones.TakeDue(300), "");
  EXPECT_EQ(tones.TimeUntilDue(300), -1);
}

}  // namespace
}  // namespace torvanix
