/*
 * Folds the monotonic clock's two fields into one count.
 */
#include "platform/monotonic_clock.h"

#include <ctime>

namespace torvanix {

std::int64_t MonotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Widened before multiplying, so a 32-bit time_t cannot overflow.
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace torvanix
