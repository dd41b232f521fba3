#include "barepc/pc_clocks.h"

#include "barepc/interrupts.h"
#include "barepc/machine.h"
#include "barepc/time_of_day.h"
#include "base/wide_integer.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kCmosIndex = 0x70, kCmosData = 0x71;
constexpr std::uint8_t kSeconds = 0x00, kMinutes = 0x02, kHours = 0x04, kStatusA = 0x0A,
                       kStatusB = 0x0B;
constexpr std::uint8_t kUpdating = 0x80;  // status register A: the registers are being updated
// Polls of status A that the clock's update (under 2 ms) may take: far more than that.
constexpr int kMostPolls = 100000;
constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
constexpr std::uint64_t kCalibrationCounts = 4 * kCountsPerTick;

std::uint8_t ReadCmos(std::uint8_t index) {
  WritePort8(kCmosIndex, index);
  return ReadPort8(kCmosData);
}

// Returns whether the clock's registers may be read: no update under way.
bool Settled() {
  return (ReadCmos(kStatusA) & kUpdating) == 0;
}

}  // namespace

void PcTimeOfDay::Start() {
  // The registers are read between two updates, twice until both readings agree.
  std::uint8_t seconds = 0, minutes = 0, hours = 0;
  for (int polls = 0; polls < kMostPolls; ++polls) {
    if (!Settled()) continue;
    seconds = ReadCmos(kSeconds);
    minutes = ReadCmos(kMinutes);
    hours = ReadCmos(kHours);
    if (Settled() && seconds == ReadCmos(kSeconds) && minutes == ReadCmos(kMinutes) &&
        hours == ReadCmos(kHours)) {
      break;
    }
  }
  startTimer_ = TimerCounts();
  startCounts_ = CountsOf(RealTimeClockReading(seconds, minutes, hours, ReadCmos(kStatusB)));
  startSecond_ = seconds;
}

ClockReading PcTimeOfDay::ReadTimeOfDay() {
  const std::uint32_t flags = DisableInterruptsSaving();
  const std::uint64_t counts = startCounts_ + (TimerCounts() - startTimer_);
  RestoreInterrupts(flags);
  return TimeOfDayAt(counts);
}

void PcTimeOfDay::OnTick() {
  if (aligned_ || !Settled() || ReadCmos(kSeconds) == startSecond_) return;
  aligned_ = true;
  // The second turned within the tick that just ended: half a tick ago, near enough. The
  // time runs on from there, never back.
  const std::uint64_t elapsed = TimerCounts() - startTimer_;
  const std::uint64_t turned = startCounts_ + kTimerHertz + kCountsPerTick / 2;
  if (turned > startCounts_ + elapsed) startCounts_ = turned - elapsed;
}

PcMonotonicClock::PcMonotonicClock(bool timeStampCounter) {
  if (!timeStampCounter) return;
  // The time-stamp counter's rate over four ticks of the PIT, counted from a tick's start.
  const std::uint64_t first = TimerCounts();
  while (TimerCounts() - first < kCountsPerTick) {
  }
  const std::uint64_t countsStart = TimerCounts();
  const std::uint64_t stampsStart = ReadTimeStampCounter();
  std::uint64_t counts = countsStart;
  while ((counts = TimerCounts()) - countsStart < kCalibrationCounts) {
  }
  const std::uint64_t stamps = ReadTimeStampCounter() - stampsStart;
  std::uint64_t remainder = 0;
  stampHertz_ =
      DivideWithRemainder(UInt128(stamps) * UInt128(kTimerHertz), counts - countsStart, remainder)
          .Low();
  stampStart_ = ReadTimeStampCounter();
}

std::int64_t PcMonotonicClock::ReadNanoseconds() {
  std::uint64_t remainder = 0;
  if (stampHertz_ != 0) {
    const UInt128 stamps(ReadTimeStampCounter() - stampStart_);
    return static_cast<std::int64_t>(
        DivideWithRemainder(stamps * UInt128(kNanosecondsPerSecond), stampHertz_, remainder).Low());
  }
  const std::uint64_t counts = TimerCounts();
  return static_cast<std::int64_t>(counts / kTimerHertz * kNanosecondsPerSecond +
                                   counts % kTimerHertz * kNanosecondsPerSecond / kTimerHertz);
}

}  // namespace torvanix::bare
