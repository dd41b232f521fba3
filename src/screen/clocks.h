// A clock for measuring intervals: it counts from an arbitrary start and never runs back.
#pragma once

#include <cstdint>

namespace torvanix {

class MonotonicClock {
 public:
  virtual ~MonotonicClock() = default;
  // Returns the nanoseconds since a fixed, arbitrary start; no reading is below an earlier one.
  virtual std::int64_t ReadNanoseconds() = 0;
};

}  // namespace torvanix
