// Signals as a way out of guarded code: the handler jumps back to the guard with
// siglongjmp, which also restores the signal mask the guard started with.
#include "platform/signal_guard.h"

#include <sys/time.h>

#include <cassert>
#include <csetjmp>
#include <csignal>

namespace torvanix {

namespace {

// The guarded run's way out and its body's progress, valid while gRunning is set.
sigjmp_buf gEscape;
const GuardedProgress* volatile gProgress = nullptr;
volatile std::sig_atomic_t gRunning = 0;

constexpr int kCaughtSignals[] = {SIGILL, SIGFPE, SIGALRM};
constexpr int kCaughtCount = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);

// Jumps out of the guarded code. A watchdog is dropped outside a run, and also once the body
// has done all its work: it is then only returning, and its results are whole. A trap
// outside the guard gets its default action back, so the instruction traps again and ends
// the process as it would have without the guard.
extern "C" void EscapeFromGuardedCode(int signalNumber) {
  if (signalNumber == SIGALRM) {
    if (gRunning && !gProgress->AllDone()) siglongjmp(gEscape, signalNumber);
    return;
  }
  if (gRunning) siglongjmp(gEscape, signalNumber);
  std::signal(signalNumber, SIG_DFL);
}

// Returns how a run that signalNumber stopped ended.
GuardedEnd EndOfSignal(int signalNumber) {
  if (signalNumber == SIGILL) return GuardedEnd::IllegalInstruction;
  if (signalNumber == SIGFPE) return GuardedEnd::ArithmeticTrap;
  return GuardedEnd::NoAnswer;
}

// Arms the watchdog for patience, or disarms it for zero.
void SetWatchdog(std::chrono::microseconds patience) {
  const auto micros = patience.count();
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(micros % 1000000);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

GuardedEnd SignalGuard::Run(void (*body)(void* context), void* context,
                            const GuardedProgress& progress) {
  assert(!gRunning && patience_.count() > 0);
  // Step 1: the handlers, the old ones kept to be put back.
  struct sigaction escape {};
  escape.sa_handler = EscapeFromGuardedCode;
  sigemptyset(&escape.sa_mask);
  struct sigaction found[kCaughtCount];
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaughtSignals[i], &escape, &found[i]);
  // Step 2: the run; a signal comes back here with its number.
  GuardedEnd end = GuardedEnd::Finished;
  const int caught = sigsetjmp(gEscape, 1);
  if (caught == 0) {
    gProgress = &progress;
    gRunning = 1;
    SetWatchdog(patience_);
    body(context);
  } else {
    end = EndOfSignal(caught);
  }
  // Step 3: watchdog off, handlers back. Once gRunning is clear a late alarm is dropped, so
  // the watchdog can go off only after it.
  gRunning = 0;
  SetWatchdog(std::chrono::microseconds(0));
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaughtSignals[i], &found[i], nullptr);
  return end;
}

}  // namespace torvanix
