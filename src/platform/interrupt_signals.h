// SIGINT and SIGTERM as a request to stop, for the scriptable runs that can take hours: the
// handler only notes the signal, the run stops itself and reports what it finished, and the
// program then exits with 128 plus the signal's number, the status a shell gives a process
// that the signal ended. A second signal ends the process at once.
#pragma once

#include "base/stop_request.h"

namespace torvanix {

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
};

}  // namespace torvanix
