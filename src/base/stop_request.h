// A request to end a long run early, such as the one Ctrl-C makes: the run looks at it
// between pieces of work, and ends with the pieces it finished.
#pragma once

namespace torvanix {

class StopRequest {
 public:
  virtual ~StopRequest() = default;
  // Returns true once the run has been asked to stop; any thread may ask.
  virtual bool Requested() const = 0;
};

// The request of a run that nothing stops.
class NeverStop final : public StopRequest {
 public:
  bool Requested() const override { return false; }
};

}  // namespace torvanix
