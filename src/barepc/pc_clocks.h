// The PC's clocks with no operating system: the time of day from the CMOS real-time clock,
// read once at the start and carried forward by the PIT's counter to the hundredth of a
// second; and a monotonic clock for the benchmarks' loops, the PIT's counter, or the
// processor's time-stamp counter where CPUID says there is one, its rate measured against the
// PIT.
#pragma once

#include <cstdint>

#include "screen/clocks.h"

namespace torvanix::bare {

// The time of day: the real-time clock's reading at Start, carried on by the PIT. The clock
// gives whole seconds; the first turn of its second that the timer's interrupt sees sets the
// hundredths.
class PcTimeOfDay final : public Clock {
 public:
  // Reads the real-time clock.
  void Start();
  ClockReading ReadTimeOfDay() override;
  // Looks at the real-time clock's seconds until it sees them turn: the timer interrupt's
  // work at every tick.
  void OnTick();

 private:
  std::uint64_t startCounts_ = 0;  // the time of day when the PIT stood at startTimer_
  std::uint64_t startTimer_ = 0;
  std::uint8_t startSecond_ = 0;  // the clock's seconds register at Start
  volatile bool aligned_ = false;
};

// The PIT's counter, or the time-stamp counter, in nanoseconds.
class PcMonotonicClock final : public MonotonicClock {
 public:
  // With timeStampCounter, measures the time-stamp counter's rate over four ticks.
  explicit PcMonotonicClock(bool timeStampCounter);
  std::int64_t ReadNanoseconds() override;
  // The time-stamp counter's rate, 0 where the PIT's counter is read instead.
  std::uint64_t TimeStampHertz() const { return stampHertz_; }

 private:
  std::uint64_t stampHertz_ = 0;
  std::uint64_t stampStart_ = 0;
};

}  // namespace torvanix::bare
