/*
 * Splits a single realtime reading into local time fields, so that the seconds and hundredths
 * belong to the same instant.
 */
#include "platform/system_clock.h"

#include <ctime>

namespace torvanix {

ClockReading SystemClock::ReadTimeOfDay() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  ClockReading reading;
  reading.hours = local.tm_hour;
  reading.minutes = local.tm_min;
  reading.seconds = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second stays in its minute
  // Gives 0 to 99: 999999999 ns becomes 99.
  reading.hundredths = static_cast<int>(now.tv_nsec / 10000000);
  return reading;
}

}  // namespace torvanix
