#include "platform/interrupt_signals.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <vector>

#include "platform/ending_signals.h"

namespace torvanix {

namespace {

// The first signal that asked to stop, and when: the milliseconds of the monotonic clock
// (their low 32 bits, one more so that none is 0), set by whichever handler comes first.
// Lock-free, so that handlers on several threads at once may set them and every thread of
// the run read them.
std::atomic<int> gStopSignal = 0;
std::atomic<std::uint32_t> gStopMilliseconds = 0;
static_assert(std::atomic<int>::is_always_lock_free);
static_assert(std::atomic<std::uint32_t>::is_always_lock_free);

// The bytes that wipe a progress line, written before the process ends; none when standard
// error is no terminal.
char gWipe[1024];
std::atomic<std::size_t> gWipeLength = 0;

bool gInstalled = false;
std::vector<int> gCaught;              // the signals handled here
std::vector<struct sigaction> gFound;  // the handlers found for them

// Returns the monotonic clock's milliseconds as gStopMilliseconds keeps them; safe in a handler.
std::uint32_t NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<std::uint32_t>(milliseconds) | 1;
}

// Wipes the progress line, then lets the signal take its default action.
void EndBySignal(int signalNumber) {
  const std::size_t length = gWipeLength;
  if (length > 0) {
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gWipe, length);
  }
  std::signal(signalNumber, SIG_DFL);
  std::raise(signalNumber);
}

// Notes the first stop signal and takes the same one again within the repeat's time as it;
// another signal, or the same one later, the run having not stopped soon enough for the
// user, ends the process.
extern "C" void NoteStopSignal(int signalNumber) {
  const std::uint32_t now = NowMilliseconds();
  std::uint32_t unset = 0;
  gStopMilliseconds.compare_exchange_strong(unset, now);
  int none = 0;
  if (gStopSignal.compare_exchange_strong(none, signalNumber)) return;
  if (none == signalNumber && now - gStopMilliseconds < kRepeatedSignalMilliseconds) return;
  EndBySignal(signalNumber);
}

// Ends the process by a signal that asks nothing to stop.
extern "C" void EndOnSignal(int signalNumber) {
  EndBySignal(signalNumber);
}

// Installs handler for number, keeping the handler found.
void Catch(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  struct sigaction found {};
  if (sigaction(number, &action, &found) != 0) return;
  gCaught.push_back(number);
  gFound.push_back(found);
}

}  // namespace

InterruptSignals::InterruptSignals() {
  assert(!gInstalled);
  gInstalled = true;
  gStopSignal = 0;
  gStopMilliseconds = 0;
  gWipeLength = 0;
  for (const int number : {SIGINT, SIGTERM}) Catch(number, NoteStopSignal, SA_RESTART);
}

InterruptSignals::~InterruptSignals() {
  for (std::size_t i = gCaught.size(); i-- > 0;) sigaction(gCaught[i], &gFound[i], nullptr);
  gCaught.clear();
  gFound.clear();
  gWipeLength = 0;
  gInstalled = false;
}

int InterruptSignals::SignalNumber() const {
  return gStopSignal;
}

void InterruptSignals::WipeStandardErrorOnEnd(std::size_t columns) {
  // The blanks stop one column short of the width, as the progress line does.
  const std::size_t blanks = std::min(columns > 0 ? columns - 1 : 0, sizeof gWipe - 2);
  gWipe[0] = '\r';
  std::fill_n(gWipe + 1, blanks, ' ');
  gWipe[blanks + 1] = '\r';
  gWipeLength = blanks + 2;
  // Every other signal that would end the process as found: one ignored (a nohup's SIGHUP)
  // or handled by another stays so.
  for (const int number : EndingSignals()) {
    if (number == SIGINT || number == SIGTERM) continue;
    struct sigaction found {};
    if (sigaction(number, nullptr, &found) != 0 || found.sa_handler != SIG_DFL) continue;
    Catch(number, EndOnSignal, SA_RESTART);
  }
}

}  // namespace torvanix
