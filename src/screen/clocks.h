// The two clocks the program reads: the time of day for the screens, and a monotonic clock
// for the loops timed outside them.
#pragma once

#include <cstdint>

namespace torvanix {

// The local time of day as one reading, truncated to hundredths of a second.
struct ClockReading {
  int hours = 0;       // 0 to 23
  int minutes = 0;     // 0 to 59
  int seconds = 0;     // 0 to 59
  int hundredths = 0;  // 0 to 99
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Returns the local time of day, all four fields from a single reading.
  virtual ClockReading ReadTimeOfDay() = 0;
};

// A clock for measuring intervals: it counts from an arbitrary start and never runs back.
class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Returns the nanoseconds since a fixed, arbitrary start; no reading is below an earlier one.
  virtual std::int64_t ReadNanoseconds() = 0;
};

}  // namespace torvanix
