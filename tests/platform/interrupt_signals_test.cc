// SIGINT and SIGTERM as a request to stop: noted, not acted on; the handlers found put back
// afterwards; the same signal again at once the same request, a later or another one the end
// of the process as the signal ends it, a progress line wiped first.
#include "platform/interrupt_signals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>

namespace torvanix {
namespace {

TEST(InterruptSignalsTest, TheFirstSignalIsNotedAndTheHandlersFoundComeBack) {
  for (const int number : {SIGINT, SIGTERM}) {
    struct sigaction before {};
    sigaction(number, nullptr, &before);
    {
      InterruptSignals interrupts;
      EXPECT_FALSE(interrupts.Requested());
      std::raise(number);
      EXPECT_TRUE(interrupts.Requested());
      EXPECT_EQ(interrupts.SignalNumber(), number);
    }
    struct sigaction after {};
    sigaction(number, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
  }
}

// One Ctrl-C can come twice within microseconds (from the terminal, and passed on by GNU
// timeout): the same signal within half a second is the same request.
TEST(InterruptSignalsTest, TheSameSignalAgainAtOnceIsTheSameRequest) {
  InterruptSignals interrupts;
  std::raise(SIGINT);
  std::raise(SIGINT);
  std::raise(SIGINT);
  EXPECT_EQ(interrupts.SignalNumber(), SIGINT);
}

void Sleep(std::chrono::milliseconds time) {
  const timespec pause{0, static_cast<long>(std::chrono::nanoseconds(time).count())};
  nanosleep(&pause, nullptr);
}

TEST(InterruptSignalsTest, ASecondSignalLaterOrAnotherEndsTheProcess) {
  EXPECT_EXIT(
      {
        InterruptSignals interrupts;
        std::raise(SIGINT);
        Sleep(std::chrono::milliseconds(kRepeatedSignalMilliseconds + 100));
        std::raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
  EXPECT_EXIT(
      {
        InterruptSignals interrupts;
        std::raise(SIGINT);
        std::raise(SIGTERM);
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

// Whatever signal ends the process, the progress line on a terminal's standard error is
// blanked first; where standard error is no terminal, the signals are left as they were.
TEST(InterruptSignalsTest, EverySignalThatEndsTheProcessWipesTheProgressLine) {
  for (const int number : {SIGINT, SIGHUP, SIGPIPE, SIGUSR1, SIGXCPU}) {
    EXPECT_EXIT(
        {
          InterruptSignals interrupts;
          interrupts.WipeStandardErrorOnEnd(11);
          if (number == SIGINT) {
            std::raise(SIGINT);
            std::raise(SIGTERM);
          }
          std::raise(number);
        },
        ::testing::KilledBySignal(number == SIGINT ? SIGTERM : number), "\r {10}\r")
        << number;
  }
  struct sigaction before {};
  sigaction(SIGHUP, nullptr, &before);
  {
    InterruptSignals interrupts;
    struct sigaction during {};
    sigaction(SIGHUP, nullptr, &during);
    EXPECT_EQ(during.sa_handler, before.sa_handler);
  }
}

}  // namespace
}  // namespace torvanix
