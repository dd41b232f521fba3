#include "barepc/interrupt_guard.h"

#include <cassert>

#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

// The run in progress, which the handlers read.
// GuardedCall sets escape on its way in, so a handler that comes before finds none to take.
struct GuardedRunState {
  std::uint32_t escape = 0;  // GuardedCall's stack pointer, 0 outside a run
  const GuardedProgress* progress = nullptr;
  std::uint32_t deadline = 0;  // the tick at which patience runs out
  volatile bool running = false;
  GuardStop lastStop;
};

GuardedRunState gRun;

// Returns true while a body runs with its way out in place.
bool InGuardedRun() {
  return gRun.running && gRun.escape != 0;
}

// Returns the ticks of patience, rounded up, and one more for the tick in progress.
std::uint32_t TicksOf(std::chrono::microseconds patience) {
  const auto micros = static_cast<std::uint64_t>(patience.count());
  return static_cast<std::uint32_t>((micros * kTicksPerSecondTimes1000 + 999'999'999) /
                                    1'000'000'000) +
         1;
}

}  // namespace

GuardedEnd InterruptGuard::Run(void (*body)(void* context), void* context,
                               const GuardedProgress& progress) {
  assert(!gRun.running);
  gRun.progress = &progress;
  gRun.deadline = TimerTicks() + TicksOf(patience_);
  gRun.escape = 0;
  gRun.running = true;
  const int end = GuardedCall(body, context, &gRun.escape);
  gRun.running = false;
  gRun.escape = 0;
  return static_cast<GuardedEnd>(end);
}

const GuardStop& InterruptGuard::LastStop() const {
  return gRun.lastStop;
}

void EscapeFromGuardedRun(GuardedEnd end, const InterruptFrame& frame) {
  if (!InGuardedRun()) return;
  gRun.running = false;
  gRun.lastStop = {frame.vector, frame.eip};
  EscapeGuardedCall(&gRun.escape, static_cast<int>(end));
}

void WatchTheGuardedRun(std::uint32_t ticks) {
  if (!InGuardedRun() || static_cast<std::int32_t>(ticks - gRun.deadline) < 0) return;
  if (gRun.progress->AllDone()) return;  // only returning: its results are whole
  gRun.running = false;
  gRun.lastStop = {kTimerVector, 0};
  EscapeGuardedCall(&gRun.escape, static_cast<int>(GuardedEnd::NoAnswer));
}

}  // namespace torvanix::bare
