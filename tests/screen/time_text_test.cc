// The time of day text: rounding to the nearest second and its carries.
#include "screen/time_text.h"

#include <gtest/gtest.h>

#include "support/fake_terminal.h"

namespace torvanix {
namespace {

TEST(TimeOfDayTextTest, ReadingsRoundToTheNearestSecond) {
  struct Case {
    ClockReading reading;
    const char* text;
  };
  const Case cases[] = {
      {{9, 5, 3, 27}, "09:05:03"},    {{12, 34, 56, 49}, "12:34:56"},
      {{12, 34, 56, 50}, "12:34:57"}, {{12, 34, 59, 50}, "12:35:00"},
      {{12, 59, 59, 75}, "13:00:00"}, {{23, 59, 59, 50}, "24:00:00"},
      {{23, 59, 59, 99}, "24:00:00"}, {{23, 59, 59, 49}, "23:59:59"},
      {{0, 0, 0, 0}, "00:00:00"},     {{10, 0, 0, 49}, "10:00:00"},
      {{10, 0, 0, 50}, "10:00:01"},   {{10, 59, 59, 0}, "10:59:59"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeOfDayText(c.reading), c.text)
        << c.reading.hours << ":" << c.reading.minutes << ":" << c.reading.seconds << "."
        << c.reading.hundredths;
  }
}

TEST(TimeOfDayTextTest, ReadsTheClockExactlyOnce) {
  testing::FakeClock clock;
  clock.reading = {7, 8, 9, 10};
  EXPECT_EQ(TimeOfDayText(clock), "07:08:09");
  EXPECT_EQ(clock.reads(), 1);
}

}  // namespace
}  // namespace torvanix
