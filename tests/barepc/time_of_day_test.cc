// The real-time clock's registers read in each of their forms, and the PIT's counts since
// midnight as a time of day.
#include "barepc/time_of_day.h"

#include <gtest/gtest.h>

namespace torvanix::bare {
namespace {

std::string Text(const ClockReading& reading) {
  return std::to_string(reading.hours) + ":" + std::to_string(reading.minutes) + ":" +
         std::to_string(reading.seconds) + "." + std::to_string(reading.hundredths);
}

TEST(TimeOfDayTest, TheRealTimeClocksRegistersInBcdOrBinaryAndTwelveOrTwentyFourHours) {
  struct Case {
    std::uint8_t seconds, minutes, hours, statusB;
    const char* text;
  };
  const Case cases[] = {
      {0x59, 0x59, 0x23, 0x02, "23:59:59.0"},  // BCD, 24 hours: the BIOS's own setting
      {59, 59, 23, 0x06, "23:59:59.0"},        // binary
      {0x05, 0x09, 0x81, 0x00, "13:9:5.0"},    // BCD, 12 hours: 1 PM
      {0x00, 0x00, 0x12, 0x00, "0:0:0.0"},     // 12 AM is midnight
      {0x00, 0x00, 0x92, 0x00, "12:0:0.0"},    // 12 PM noon
      {12, 30, 0x8B, 0x04, "23:30:12.0"},      // binary, 12 hours: 11 PM
      {0xFF, 0xFF, 0xFF, 0xFF, "0:0:0.0"},     // no clock: midnight
      {0x60, 0x00, 0x00, 0x02, "0:0:0.0"},     // a second out of range
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(RealTimeClockReading(c.seconds, c.minutes, c.hours, c.statusB)), c.text)
        << c.text;
  }
}

TEST(TimeOfDayTest, TheCountsSinceMidnightToTheHundredthTruncatedAndPastMidnight) {
  const ClockReading late{23, 59, 59, 0};
  EXPECT_EQ(Text(TimeOfDayAt(CountsOf(late))), "23:59:59.0");
  EXPECT_EQ(Text(TimeOfDayAt(CountsOf(late) + 1193182 * 995 / 1000)), "23:59:59.99");
  EXPECT_EQ(Text(TimeOfDayAt(CountsOf(late) + 1193182)), "0:0:0.0") << "the day goes round";
  EXPECT_EQ(Text(TimeOfDayAt(kCountsPerDay * 3 + CountsOf({10, 20, 30, 45}))), "10:20:30.45");
  EXPECT_EQ(Text(TimeOfDayAt(11931)), "0:0:0.0") << "just short of a hundredth";
  EXPECT_EQ(Text(TimeOfDayAt(11932)), "0:0:0.1");
}

}  // namespace
}  // namespace torvanix::bare
