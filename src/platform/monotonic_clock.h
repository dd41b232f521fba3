// The operating system's monotonic clock: for timing loops outside the screen, and for the
// terminal's own delays.
#pragma once

#include <cstdint>

#include "screen/clocks.h"

namespace torvanix {

// Returns the nanoseconds of the system's monotonic clock, which no time change moves.
std::int64_t MonotonicNanoseconds();

// Returns the same clock in whole milliseconds.
inline std::int64_t MonotonicMs() {
  return MonotonicNanoseconds() / 1000000;
}

class SystemMonotonicClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return MonotonicNanoseconds(); }
};

}  // namespace torvanix
