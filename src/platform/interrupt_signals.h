// SIGINT and SIGTERM as a request to stop, for the scriptable runs that can take hours: the
// handler only notes the signal, the run stops itself and reports what it finished, and the
// program then exits with 128 plus the signal's number, the status a shell gives a process
// that the signal ended. The same signal again within half a second is the same request
// (one Ctrl-C reaches a program under GNU timeout twice, from the terminal and passed on by
// timeout); any later or other one ends the process at once. Whatever signal ends it, a
// progress line on a terminal's standard error is wiped first.
#pragma once

#include <cstddef>

#include "base/stop_request.h"

namespace torvanix {

// How long the same signal counts as the one that asked to stop.
inline constexpr long kRepeatedSignalMilliseconds = 500;

class InterruptSignals final : public StopRequest {
 public:
  // Installs the handlers, keeping those found; one object at a time.
  InterruptSignals();
  // Puts back the handlers found.
  ~InterruptSignals() override;
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  bool Requested() const override { return SignalNumber() != 0; }
  // Returns the signal that asked the run to stop, SIGINT or SIGTERM, or 0 for none yet.
  int SignalNumber() const;

  // Has every signal that ends the process (a second stop signal, SIGHUP, SIGPIPE, SIGQUIT,
  // a crash, ...) first blank a row of standard error columns wide and return to its start:
  // for a standard error that is a terminal of that width, where a progress line may stand.
  void WipeStandardErrorOnEnd(std::size_t columns);
};

}  // namespace torvanix
