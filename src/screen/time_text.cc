#include "screen/time_text.h"

namespace torvanix {

namespace {

void AppendTwoDigits(String& text, int value) {
  text.push_back(static_cast<char>('0' + value / 10 % 10));
  text.push_back(static_cast<char>('0' + value % 10));
}

}  // namespace

String TimeOfDayText(const ClockReading& reading) {
  // Step 1: round to the nearest second, carrying into minutes and hours.
  // The hour is not wrapped: the text never carries over into a date.
  int hours = reading.hours;
  int minutes = reading.minutes;
  int seconds = reading.seconds;
  if (reading.hundredths >= 50 && ++seconds == 60) {
    seconds = 0;
    if (++minutes == 60) {
      minutes = 0;
      ++hours;
    }
  }
  // Step 2: two digits each, separated by colons.
  String text;
  text.reserve(8);
  AppendTwoDigits(text, hours);
  text.push_back(':');
  AppendTwoDigits(text, minutes);
  text.push_back(':');
  AppendTwoDigits(text, seconds);
  return text;
}

String TimeOfDayText(Clock& clock) {
  return TimeOfDayText(clock.ReadTimeOfDay());
}

}  // namespace torvanix
