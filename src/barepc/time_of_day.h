// The time of day as a PC keeps it: the CMOS real-time clock's registers, and the counts of
// the PIT's 1193182 Hz since midnight.
#pragma once

#include <cstdint>

#include "screen/clocks.h"

namespace torvanix::bare {

// The counts of the PIT in a day.
inline constexpr std::uint64_t kCountsPerDay = std::uint64_t{86400} * 1193182;

// Returns the reading of the real-time clock's seconds, minutes and hours registers, which
// status register B says are BCD or binary and of a 12-hour or 24-hour clock; 0 hundredths.
// Fields out of range (no clock there) read as midnight.
ClockReading RealTimeClockReading(std::uint8_t seconds, std::uint8_t minutes, std::uint8_t hours,
                                  std::uint8_t statusB);

// Returns the counts of the PIT from midnight to the reading, the first count of its hundredth.
std::uint64_t CountsOf(const ClockReading& reading);

// Returns the time of day that lies counts of the PIT after midnight, whole days dropped, its
// hundredths truncated.
ClockReading TimeOfDayAt(std::uint64_t counts);

}  // namespace torvanix::bare
