// The guard that keeps a run of instructions going when one traps or never finishes: SIGILL
// and SIGFPE, and a watchdog timer's SIGALRM, jump back out of the guarded code. Each thread
// has a guard of its own, and each guard a watchdog of its own that signals its thread alone,
// so that the threads of a run guard their bodies side by side.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <ctime>
#include <memory>

#include "base/instruction_guard.h"

namespace torvanix {

class SignalGuard final : public InstructionGuard {
 public:
  // patience: how long one guarded run may take before it counts as no answer.
  explicit SignalGuard(std::chrono::microseconds patience = std::chrono::seconds(1))
      : patience_(patience) {}
  ~SignalGuard() override;
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // Runs body with the three signals caught and the watchdog armed, and, once no thread is
  // in a guarded run any more, puts back the handlers it found; the watchdog is off after
  // it. The body must be plain computation: a jump out of it skips whatever it would have
  // done next, so it may not allocate, hold a lock or half-change shared state. A watchdog
  // that runs out once progress is all done lets the body return.
  GuardedEnd Run(void (*body)(void* context), void* context,
                 const GuardedProgress& progress) override;
  void SetPatience(std::chrono::microseconds patience) override { patience_ = patience; }
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<SignalGuard>(patience_);
  }

 private:
  // Makes the watchdog's timer on the first run, aimed at the calling thread, which every
  // later run must be on.
  void MakeTimer();
  // Arms the watchdog for patience, or disarms it for zero.
  void SetWatchdog(std::chrono::microseconds patience);

  std::chrono::microseconds patience_;
  bool hasTimer_ = false;
  timer_t timer_{};
  pid_t thread_ = 0;  // the thread the timer signals
};

}  // namespace torvanix
