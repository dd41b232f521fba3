// The signal guard: a body that returns, traps or hangs, and the process as it was after.
#include "platform/signal_guard.h"

#include <sys/time.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "support/illegal_instruction.h"

namespace torvanix {
namespace {

void Returns(void* context) {
  *static_cast<int*>(context) = 1;
}
void ExecutesAnIllegalInstruction(void*) {
  testing::ExecuteIllegalInstruction();
}
void RaisesAnArithmeticTrap(void*) {
  std::raise(SIGFPE);
}
void NeverReturns(void*) {
  volatile bool running = true;
  while (running) {
  }
}

TEST(SignalGuardTest, SaysHowTheBodyEnded) {
  struct Case {
    void (*body)(void*);
    GuardedEnd end;
  };
  const Case cases[] = {
      {Returns, GuardedEnd::Finished},
      {ExecutesAnIllegalInstruction, GuardedEnd::IllegalInstruction},
      {RaisesAnArithmeticTrap, GuardedEnd::ArithmeticTrap},
      {NeverReturns, GuardedEnd::NoAnswer},
      {Returns, GuardedEnd::Finished},  // after all that, a plain run still works
  };
  // Patient enough that a trap on a slow or loaded machine (qemu in CI) is never "no answer".
  SignalGuard guard(std::chrono::milliseconds(500));
  for (const Case& c : cases) {
    int ran = 0;
    EXPECT_EQ(guard.Run(c.body, &ran), c.end);
    EXPECT_EQ(ran, c.body == Returns ? 1 : 0);
  }
}

TEST(SignalGuardTest, PutsBackTheHandlersAndLeavesNoTimerRunning) {
  struct sigaction before {};
  sigaction(SIGFPE, nullptr, &before);
  SignalGuard guard(std::chrono::seconds(5));
  int ran = 0;
  ASSERT_EQ(guard.Run(RaisesAnArithmeticTrap, &ran), GuardedEnd::ArithmeticTrap);
  ASSERT_EQ(guard.Run(Returns, &ran), GuardedEnd::Finished);
  struct sigaction after {};
  sigaction(SIGFPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  itimerval timer{};
  getitimer(ITIMER_REAL, &timer);
  EXPECT_EQ(timer.it_value.tv_sec, 0);
  EXPECT_EQ(timer.it_value.tv_usec, 0);
}

}  // namespace
}  // namespace torvanix
