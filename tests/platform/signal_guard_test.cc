// The signal guard: a body that returns, traps or hangs, and the process as it was after, on
// one thread and on several at once.
#include "platform/signal_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <iterator>
#include <memory>
#include <thread>
#include <vector>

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
    EXPECT_EQ(guard.Run(c.body, &ran, GuardedProgress()), c.end);
    EXPECT_EQ(ran, c.body == Returns ? 1 : 0);
  }
}

volatile std::sig_atomic_t gAlarms = 0;
extern "C" void CountAlarm(int) {
  gAlarms = gAlarms + 1;
}

TEST(SignalGuardTest, PutsBackTheHandlersAndLeavesNoTimerRunning) {
  struct sigaction before {};
  sigaction(SIGFPE, nullptr, &before);
  SignalGuard guard(std::chrono::milliseconds(20));
  int ran = 0;
  ASSERT_EQ(guard.Run(RaisesAnArithmeticTrap, &ran, GuardedProgress()), GuardedEnd::ArithmeticTrap);
  ASSERT_EQ(guard.Run(Returns, &ran, GuardedProgress()), GuardedEnd::Finished);
  struct sigaction after {};
  sigaction(SIGFPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
  // Well past the patience, no alarm comes: the watchdog went off with the run.
  struct sigaction counting {};
  counting.sa_handler = CountAlarm;
  sigemptyset(&counting.sa_mask);
  struct sigaction found {};
  sigaction(SIGALRM, &counting, &found);
  gAlarms = 0;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  sigaction(SIGALRM, &found, nullptr);
  EXPECT_EQ(gAlarms, 0);
}

void WaitsForTheOthers(void* context) {
  const auto& othersDone = *static_cast<const std::atomic<bool>*>(context);
  while (!othersDone) {
  }
}

// Guards on four threads at once, each made from the first: a watchdog stops the thread it
// watches and no other, a trap stops the thread that trapped, and a thread whose body waits
// all along for the others finishes untouched by their signals.
TEST(SignalGuardTest, GuardsOnSeveralThreadsEachStopTheirOwnBody) {
  struct Case {
    void (*body)(void*);
    GuardedEnd end;
  };
  const Case stopped[] = {{NeverReturns, GuardedEnd::NoAnswer},
                          {ExecutesAnIllegalInstruction, GuardedEnd::IllegalInstruction},
                          {RaisesAnArithmeticTrap, GuardedEnd::ArithmeticTrap}};
  SignalGuard first(std::chrono::milliseconds(50));
  std::atomic<bool> othersDone = false;
  std::unique_ptr<InstructionGuard> waiting = first.ForAnotherThread();
  waiting->SetPatience(std::chrono::seconds(60));
  GuardedEnd waited = GuardedEnd::NoAnswer;
  std::thread waiter([&] { waited = waiting->Run(WaitsForTheOthers, &othersDone, {}); });
  std::vector<std::thread> threads;
  std::vector<int> rightEnds(std::size(stopped), 0);
  for (std::size_t i = 0; i < std::size(stopped); ++i) {
    threads.emplace_back([&, i, guard = first.ForAnotherThread()] {
      for (int round = 0; round < 5; ++round) {
        int ran = 0;
        rightEnds[i] += guard->Run(stopped[i].body, &ran, GuardedProgress()) == stopped[i].end;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  othersDone = true;
  waiter.join();
  EXPECT_EQ(waited, GuardedEnd::Finished);
  EXPECT_EQ(rightEnds, std::vector<int>(std::size(stopped), 5));
}

// A body in the shape every guarded body has: pieces of work written whole into storage set
// aside before the run, each counted once it is.
constexpr std::size_t kPieces = 32;
struct PieceRun {
  std::uint64_t pieces[kPieces][2];  // a value from the index, and its complement
  GuardedProgress progress{kPieces};
};

// Returns the value the piece at index holds once written: some mixing, so that writing a
// piece takes long enough for an alarm to land inside it.
std::uint64_t PieceValue(std::size_t index) {
  std::uint64_t value = index;
  for (int round = 0; round < 64; ++round) {
    value = value * 0x5851F42D4C957F2D + 0x14057B7EF767814F;  // a 64-bit LCG step
  }
  return value;
}

void WritesPieces(void* context) {
  PieceRun& run = *static_cast<PieceRun*>(context);
  for (std::size_t index = run.progress.Done(); index < kPieces; index = run.progress.Done()) {
    run.pieces[index][0] = PieceValue(index);
    run.pieces[index][1] = ~PieceValue(index);
    run.progress.Finish();
  }
}

// Runs of a body with the watchdog set to go off about when the body ends: one microsecond
// less after a run that finished, one more after a run that stopped, so that the alarm keeps
// landing around the end whatever this machine's latencies. The guard says finished exactly
// when every piece was, an alarm on the body's way out included, and every piece counted is
// whole.
TEST(SignalGuardTest, AlarmsRacingTheEndOfTheBodyLeaveEveryCountExact) {
  constexpr int kRuns = 100000;
  SignalGuard guard;
  std::int64_t patienceMicros = 1;
  int finished = 0;
  int stopped = 0;
  for (int run = 0; run < kRuns; ++run) {
    guard.SetPatience(std::chrono::microseconds(patienceMicros));
    PieceRun piecesRun{};
    const GuardedEnd end = guard.Run(WritesPieces, &piecesRun, piecesRun.progress);
    const std::size_t done = piecesRun.progress.Done();
    ASSERT_EQ(end, done == kPieces ? GuardedEnd::Finished : GuardedEnd::NoAnswer) << done;
    for (std::size_t index = 0; index < done; ++index) {
      ASSERT_EQ(piecesRun.pieces[index][0], PieceValue(index)) << index;
      ASSERT_EQ(piecesRun.pieces[index][1], ~PieceValue(index)) << index;
    }
    ++(done == kPieces ? finished : stopped);
    patienceMicros = std::max<std::int64_t>(1, patienceMicros + (done == kPieces ? -1 : 1));
  }
  // The alarm did race the ends: many runs were stopped and many were not.
  EXPECT_GT(finished, kRuns / 10);
  EXPECT_GT(stopped, kRuns / 10);
}

}  // namespace
}  // namespace torvanix
