#include "platform/interrupt_signals.h"

#include <atomic>
#include <cassert>
#include <csignal>

namespace torvanix {

namespace {

// The first signal that asked to stop; lock-free, so a handler may store it and every
// thread of the run read it.
std::atomic<int> gStopSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kStopSignals[] = {SIGINT, SIGTERM};
struct sigaction gFound[2];
bool gInstalled = false;

// Notes the first signal; a second one, the run having not stopped soon enough for the
// user, takes its default action and ends the process.
extern "C" void NoteStopSignal(int signalNumber) {
  int none = 0;
  if (gStopSignal.compare_exchange_strong(none, signalNumber)) return;
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

}  // namespace

InterruptSignals::InterruptSignals() {
  assert(!gInstalled);
  gInstalled = true;
  gStopSignal = 0;
  struct sigaction note {};
  note.sa_handler = NoteStopSignal;
  sigemptyset(&note.sa_mask);
  note.sa_flags = SA_RESTART;  // a write to a slow reader goes on
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &note, &gFound[i]);
}

InterruptSignals::~InterruptSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kStopSignals[i], &gFound[i], nullptr);
  gInstalled = false;
}

int InterruptSignals::SignalNumber() const {
  return gStopSignal;
}

}  // namespace torvanix
