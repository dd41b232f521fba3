// The guard that keeps a run of instructions going when one traps or never finishes: SIGILL
// and SIGFPE, and a watchdog timer's SIGALRM, jump back out of the guarded code.
#pragma once

#include <chrono>

#include "base/instruction_guard.h"

namespace torvanix {

class SignalGuard final : public InstructionGuard {
 public:
  // patience: how long one guarded run may take before it counts as no answer.
  explicit SignalGuard(std::chrono::microseconds patience = std::chrono::seconds(1))
      : patience_(patience) {}

  // Runs body with the three signals caught and the watchdog armed, and puts back the
  // handlers it found, the watchdog off. The body must be plain computation: a jump out of it
  // skips whatever it would have done next, so it may not allocate, hold a lock or
  // half-change shared state. A watchdog that runs out once progress is all done lets the
  // body return.
  GuardedEnd Run(void (*body)(void* context), void* context,
                 const GuardedProgress& progress) override;
  void SetPatience(std::chrono::microseconds patience) override { patience_ = patience; }

 private:
  std::chrono::microseconds patience_;
};

}  // namespace torvanix
