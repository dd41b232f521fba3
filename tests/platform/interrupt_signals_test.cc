// SIGINT and SIGTERM as a request to stop: noted, not acted on; the handlers found put back
// afterwards; a second signal ends the process as the signal does.
#include "platform/interrupt_signals.h"

#include <gtest/gtest.h>

#include <csignal>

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

TEST(InterruptSignalsTest, ASecondSignalEndsTheProcess) {
  EXPECT_EXIT(
      {
        InterruptSignals interrupts;
        std::raise(SIGINT);
        std::raise(SIGINT);
      },
      ::testing::KilledBySignal(SIGINT), "");
}

}  // namespace
}  // namespace torvanix
