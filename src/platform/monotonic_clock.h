// The operating system's monotonic clock, for timing loops outside the screen.
#pragma once

#include "screen/clocks.h"

namespace torvanix {

class SystemMonotonicClock final : public MonotonicClock {
 public:
  // Returns the nanoseconds of the system's monotonic clock, which no time change moves.
  std::int64_t ReadNanoseconds() override;
};

}  // namespace torvanix
