// Signals as a way out of guarded code: the handler jumps back to the guard with
// siglongjmp, which also restores the signal mask the guard started with. A trap is handled
// on the thread that trapped and a watchdog's alarm on the thread it watches, so each
// thread keeps its way out in thread-local storage.
#include "platform/signal_guard.h"

#include <unistd.h>

#include <cassert>
#include <csetjmp>
#include <csignal>
#include <mutex>

namespace torvanix {

namespace {

// One thread's guarded run: its way out and its body's progress, valid while running is set.
// The handler reads it, so it is in the initial thread-local block, where reading it needs
// no call that a signal could interrupt.
struct Escape {
  sigjmp_buf jump;
  const GuardedProgress* volatile progress;
  volatile std::sig_atomic_t running;
};
[[gnu::tls_model("initial-exec")]] thread_local Escape tEscape{};

constexpr int kCaughtSignals[] = {SIGILL, SIGFPE, SIGALRM};
constexpr int kCaughtCount = sizeof(kCaughtSignals) / sizeof(kCaughtSignals[0]);

// The handlers stay while any thread is in a guarded run; the first run in installs them,
// keeping those it found, and the last one out puts those back.
std::mutex gHandlersLock;
int gRunsInProgress = 0;
struct sigaction gFound[kCaughtCount];

// Jumps out of the guarded code. A watchdog is dropped outside a run, and also once the body
// has done all its work: it is then only returning, and its results are whole. A trap
// outside the guard gets its default action back, so the instruction traps again and ends
// the process as it would have without the guard.
extern "C" void EscapeFromGuardedCode(int signalNumber) {
  if (signalNumber == SIGALRM) {
    if (tEscape.running && !tEscape.progress->AllDone()) siglongjmp(tEscape.jump, signalNumber);
    return;
  }
  if (tEscape.running) siglongjmp(tEscape.jump, signalNumber);
  std::signal(signalNumber, SIG_DFL);
}

// Returns how a run that signalNumber stopped ended.
GuardedEnd EndOfSignal(int signalNumber) {
  if (signalNumber == SIGILL) return GuardedEnd::IllegalInstruction;
  if (signalNumber == SIGFPE) return GuardedEnd::ArithmeticTrap;
  return GuardedEnd::NoAnswer;
}

// Counts a run in, installing the handlers for the first.
void EnterGuardedRun() {
  const std::lock_guard<std::mutex> lock(gHandlersLock);
  if (gRunsInProgress++ > 0) return;
  struct sigaction escape {};
  escape.sa_handler = EscapeFromGuardedCode;
  sigemptyset(&escape.sa_mask);
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaughtSignals[i], &escape, &gFound[i]);
}

// Counts a run out, putting back the handlers found after the last.
void LeaveGuardedRun() {
  const std::lock_guard<std::mutex> lock(gHandlersLock);
  if (--gRunsInProgress > 0) return;
  for (int i = 0; i < kCaughtCount; ++i) sigaction(kCaughtSignals[i], &gFound[i], nullptr);
}

}  // namespace

SignalGuard::~SignalGuard() {
  if (hasTimer_) timer_delete(timer_);
}

void SignalGuard::MakeTimer() {
  if (hasTimer_) {
    assert(thread_ == gettid());
    return;
  }
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = SIGALRM;
  // The thread's id, in the member that glibc before 2.38 names only by its inner name.
  event._sigev_un._tid = gettid();
  // A system that makes no such timer leaves the runs without a watchdog; traps still end.
  hasTimer_ = timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
  thread_ = event._sigev_un._tid;
}

void SignalGuard::SetWatchdog(std::chrono::microseconds patience) {
  const auto micros = patience.count();
  itimerspec timer{};
  timer.it_value.tv_sec = static_cast<time_t>(micros / 1000000);
  timer.it_value.tv_nsec = static_cast<long>(micros % 1000000 * 1000);
  if (hasTimer_) timer_settime(timer_, 0, &timer, nullptr);
}

GuardedEnd SignalGuard::Run(void (*body)(void* context), void* context,
                            const GuardedProgress& progress) {
  assert(!tEscape.running && patience_.count() > 0);
  // Step 1: this thread's watchdog, and the handlers if no other thread has them in place.
  MakeTimer();
  EnterGuardedRun();
  // Step 2: the run; a signal comes back here with its number.
  GuardedEnd end = GuardedEnd::Finished;
  const int caught = sigsetjmp(tEscape.jump, 1);
  if (caught == 0) {
    tEscape.progress = &progress;
    tEscape.running = 1;
    SetWatchdog(patience_);
    body(context);
  } else {
    end = EndOfSignal(caught);
  }
  // Step 3: watchdog off, handlers back. Once running is clear a late alarm is dropped, so
  // the watchdog can go off only after it.
  tEscape.running = 0;
  SetWatchdog(std::chrono::microseconds(0));
  LeaveGuardedRun();
  return end;
}

}  // namespace torvanix
