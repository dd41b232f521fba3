#include "barepc/time_of_day.h"

#include "barepc/interrupts.h"

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kBinary = 0x04;      // status register B: binary, not BCD
constexpr std::uint8_t kTwentyFour = 0x02;  // status register B: a 24-hour clock
constexpr std::uint8_t kAfternoon = 0x80;   // a 12-hour clock's hour: PM

int FieldValue(std::uint8_t field, bool binary) {
  return binary ? field : (field >> 4) * 10 + (field & 0x0F);
}

}  // namespace

ClockReading RealTimeClockReading(std::uint8_t seconds, std::uint8_t minutes, std::uint8_t hours,
                                  std::uint8_t statusB) {
  const bool binary = (statusB & kBinary) != 0;
  ClockReading reading;
  reading.seconds = FieldValue(seconds, binary);
  reading.minutes = FieldValue(minutes, binary);
  if ((statusB & kTwentyFour) != 0) {
    reading.hours = FieldValue(hours, binary);
  } else {
    // 12 AM is midnight, 12 PM noon.
    reading.hours = FieldValue(static_cast<std::uint8_t>(hours & ~kAfternoon), binary) % 12 +
                    ((hours & kAfternoon) != 0 ? 12 : 0);
  }
  if (reading.seconds > 59 || reading.minutes > 59 || reading.hours > 23) return ClockReading{};
  return reading;
}

std::uint64_t CountsOf(const ClockReading& reading) {
  const auto seconds =
      static_cast<std::uint64_t>((reading.hours * 60 + reading.minutes) * 60 + reading.seconds);
  // The hundredths' counts rounded up, so that TimeOfDayAt, which truncates, gives them back.
  return seconds * kTimerHertz +
         (static_cast<std::uint64_t>(reading.hundredths) * kTimerHertz + 99) / 100;
}

ClockReading TimeOfDayAt(std::uint64_t counts) {
  counts %= kCountsPerDay;
  const std::uint64_t seconds = counts / kTimerHertz;
  ClockReading reading;
  reading.hours = static_cast<int>(seconds / 3600);
  reading.minutes = static_cast<int>(seconds / 60 % 60);
  reading.seconds = static_cast<int>(seconds % 60);
  reading.hundredths = static_cast<int>(counts % kTimerHertz * 100 / kTimerHertz);
  return reading;
}

}  // namespace torvanix::bare
