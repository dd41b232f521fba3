// A request to stop that a test times by the run's own looks at it.
#pragma once

#include "base/stop_request.h"

namespace torvanix::testing {

// Says stop from its looks-th look on: on one thread, a run looks before each piece of work.
class StopAfter final : public StopRequest {
 public:
  explicit StopAfter(int looks) : looks_(looks) {}
  bool Requested() const override { return ++looked_ > looks_; }

 private:
  int looks_;
  mutable int looked_ = 0;
};

}  // namespace torvanix::testing
