// The guard on a bare PC: the interrupt table's handlers as its ways out. An instruction the
// processor refuses (#UD) is an illegal instruction; an unmasked x87 exception delivered
// through #MF (CR0.NE set) or IRQ 13 (CR0.NE clear, the DOS-compatible way) is an arithmetic
// trap; and the PIT's tick is its watchdog, so that a run longer than the patience gives no
// answer. A handler that finds a guarded run leaves it by EscapeGuardedCall.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "barepc/interrupts.h"
#include "base/instruction_guard.h"

namespace torvanix::bare {

// What stopped a guarded run: the vector and the EIP its frame held.
struct GuardStop {
  std::uint32_t vector = 0;
  std::uint32_t eip = 0;
};

class InterruptGuard final : public InstructionGuard {
 public:
  explicit InterruptGuard(std::chrono::microseconds patience) : patience_(patience) {}

  // Runs body with interrupts on; a trap, IRQ 13 or the watchdog ends it early.
  GuardedEnd Run(void (*body)(void* context), void* context,
                 const GuardedProgress& progress) override;
  void SetPatience(std::chrono::microseconds patience) override { patience_ = patience; }
  // One processor, so the guard of "another thread" guards the same way.
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<InterruptGuard>(patience_);
  }

  // Returns what stopped the last run that did not finish.
  const GuardStop& LastStop() const;

 private:
  std::chrono::microseconds patience_;
};

// Leaves the guarded run in progress with end, keeping the frame's vector and EIP, and
// returns only where there is none. For the interrupt handler.
void EscapeFromGuardedRun(GuardedEnd end, const InterruptFrame& frame);
// Leaves the guarded run in progress as no answer when its patience has run out at ticks,
// unless its body has done all its work. For the timer's handler.
void WatchTheGuardedRun(std::uint32_t ticks);

}  // namespace torvanix::bare
