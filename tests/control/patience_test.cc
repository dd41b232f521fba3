// The patience of the guarded modes: the calibration loop timed against the reference
// machine, a faulty unit told from a slow one, and the patience the modes' guard is given.
#include "control/patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "control/command_line.h"
#include "platform/signal_guard.h"
#include "support/faulty_tables.h"
#include "support/float_units.h"
#include "support/illegal_instruction.h"

namespace torvanix {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock for runs timed by a reading at their start and one at their end: each run takes
// the next of the durations it was handed, the last one for every run after.
class RunTimesClock final : public MonotonicClock {
 public:
  explicit RunTimesClock(std::vector<std::int64_t> durations) : durations_(std::move(durations)) {}
  std::int64_t ReadNanoseconds() override {
    // Every second reading ends a run.
    if (++reads_ % 2 == 0) now_ += durations_[std::min(runs_++, durations_.size() - 1)];
    return now_;
  }
  std::size_t reads_ = 0;

 private:
  std::vector<std::int64_t> durations_;
  std::size_t runs_ = 0;
  std::int64_t now_ = 0;
};

// A clock whose every reading is step nanoseconds after the one before: each timed loop
// takes step.
class SteppingClock final : public MonotonicClock {
 public:
  explicit SteppingClock(std::int64_t step) : step_(step) {}
  std::int64_t ReadNanoseconds() override { return now_ += step_; }

 private:
  std::int64_t step_;
  std::int64_t now_ = 0;
};

// Runs every body under a patient signal guard, keeps the patience it was last given, and
// answers no answer for the first run under the patience stopAt (when not zero), as a hung
// instruction would.
class PatienceRecorder final : public InstructionGuard {
 public:
  explicit PatienceRecorder(microseconds stopAt = microseconds(0)) : stopAt_(stopAt) {}
  GuardedEnd Run(void (*body)(void*), void* context, const GuardedProgress& progress) override {
    if (patience_ == stopAt_ && !stopped_) {
      stopped_ = true;
      return GuardedEnd::NoAnswer;
    }
    // The probes' unmasked exceptions trap: a signal guard catches them.
    return signals_.Run(body, context, progress);
  }
  void SetPatience(microseconds patience) override { patience_ = patience; }
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<UnguardedRun>();
  }
  SignalGuard signals_{std::chrono::seconds(60)};
  microseconds patience_{0};

 private:
  microseconds stopAt_;
  bool stopped_ = false;
};

TEST(PatienceTest, TheCalibrationLoopGivesItsSumOnEveryUnit) {
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    EXPECT_EQ(RunCalibrationLoop(InstructionTableOf(unit->kind)), kCalibrationSum)
        << UnitName(unit->kind);
  }
}

TEST(PatienceTest, TheSlowdownIsTheQuickestRunOverTheReferenceWithinItsBounds) {
  constexpr std::int64_t kReference = 1000;
  struct Case {
    std::vector<std::int64_t> durations;  // of the runs
    std::int64_t times;
  };
  const Case cases[] = {
      {{400}, 1},  // a machine faster than the reference is not given less
      {{1499}, 1},
      {{1500}, 2},
      {{5000, 2000, 9000}, 2},  // the quickest of the runs
      {{2000000}, 2000},
      {{1000000000000}, kMostSlowdown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.durations.front());
    RunTimesClock clock(c.durations);
    UnguardedRun guard;
    const Slowdown slowdown = MeasureSlowdown(SoftInstructionTable(), kReference, guard, clock);
    EXPECT_EQ(slowdown.times, c.times);
    EXPECT_EQ(slowdown.end, GuardedEnd::Finished);
    EXPECT_FALSE(slowdown.wrongSum);
  }
}

TEST(PatienceTest, ThePatienceGrowsWithTheSlowdownUpToItsBound) {
  EXPECT_EQ(PatienceFor(0), kBasePatience);
  EXPECT_EQ(PatienceFor(1), kBasePatience);
  EXPECT_EQ(PatienceFor(2000), 2000 * kBasePatience);
  EXPECT_EQ(PatienceFor(kMostSlowdown + 1), kMostSlowdown * kBasePatience);
  EXPECT_EQ(PatienceFor(3, milliseconds(5)), milliseconds(15));
}

ExtendedBits AddThatNeverReturns(ExtendedBits a, ExtendedBits) {
  volatile bool running = true;
  while (running) {
  }
  return a;
}
ExtendedBits AddThatIsIllegal(ExtendedBits, ExtendedBits) {
  testing::ExecuteIllegalInstruction();
}
ExtendedBits AddOneUnitHigh(ExtendedBits a, ExtendedBits b) {
  ExtendedBits sum = testing::SoundTable().Add(a, b);
  ++sum.significand;
  return sum;
}

// Returns the sound table with the calibration loop's FADD replaced.
InstructionTable WithAdd(ExtendedBits (*add)(ExtendedBits, ExtendedBits)) {
  InstructionTable table = testing::SoundTable();
  table.Add = add;
  return table;
}

// A unit whose loop stops or gives another sum is faulty, not slow: its patience is not
// scaled. The loop that never answers is stopped after kMostSlowdown times the reference,
// here a tenth of a microsecond, so a millisecond; the others have ten seconds to finish.
TEST(PatienceTest, AFaultyUnitIsNotTakenForASlowOne) {
  struct Fault {
    InstructionTable table;
    std::int64_t referenceNanoseconds;
    GuardedEnd end;
    bool wrongSum;
  };
  const Fault faults[] = {
      {WithAdd(AddThatNeverReturns), 100, GuardedEnd::NoAnswer, false},
      {WithAdd(AddThatIsIllegal), 1000000, GuardedEnd::IllegalInstruction, false},
      {WithAdd(AddOneUnitHigh), 1000000, GuardedEnd::Finished, true},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(GuardedEndText(fault.end));
    SteppingClock clock(1000000);
    SignalGuard guard;
    const Slowdown slowdown =
        MeasureSlowdown(fault.table, fault.referenceNanoseconds, guard, clock);
    EXPECT_EQ(slowdown.times, 1);
    EXPECT_EQ(slowdown.end, fault.end);
    EXPECT_EQ(slowdown.wrongSum, fault.wrongSum);
  }
}

struct Outcome {
  int status;
  std::string err;
};

// Runs the arguments on the test's unit with guard and clock.
Outcome RunWith(std::vector<const char*> arguments, InstructionGuard& guard,
                MonotonicClock& clock) {
  std::ostringstream out, err;
  const int status = RunCommandLine(ParseCommandLine(arguments), out, err,
                                    {testing::TestFloatUnit(), guard, clock});
  return {status, err.str()};
}

// A unit 2000 times slower than the reference machine gets 2000 times the patience, which a
// sound instruction on it needs; a unit that never answers is still stopped, in that time.
TEST(PatienceTest, TheGuardedModesScaleThePatienceBySlowdownOfTheirSlowestUnit) {
  const UnitKind kind = testing::TestFloatUnit().kind;
  SteppingClock clock(2000 * ReferenceNanoseconds(kind));
  PatienceRecorder guard;
  EXPECT_EQ(RunWith({"--check", "--instructions"}, guard, clock).status, 0);
  EXPECT_EQ(guard.patience_, seconds(2000));
  if constexpr (kHasHardwareUnit) {
    // The software unit's loop is the shorter, so the same clock finds it the slower one.
    SteppingClock compareClock(2000 * ReferenceNanoseconds(UnitKind::Software));
    EXPECT_EQ(RunWith({"--compare", "10", "--instructions"}, guard, compareClock).status, 0);
    EXPECT_EQ(guard.patience_, seconds(2000));
  }
}

TEST(PatienceTest, PatienceGivenOnTheCommandLineIsTakenWithoutTimingTheUnit) {
  RunTimesClock clock({1});
  PatienceRecorder guard;
  EXPECT_EQ(RunWith({"--check", "--patience", "0.25"}, guard, clock).status, 0);
  EXPECT_EQ(guard.patience_, milliseconds(250));
  EXPECT_EQ(clock.reads_, 0U);
}

// The note on standard error comes when a run gave no answer, and says what the patience was
// and where it came from; a run that went well leaves standard error empty.
TEST(PatienceTest, ARunWithNoAnswerIsFollowedByANoteOnThePatience) {
  const UnitKind kind = testing::TestFloatUnit().kind;
  const std::string unit = std::string("the ") + InstructionTableOf(kind).name + " unit";
  SteppingClock clock(2000 * ReferenceNanoseconds(kind));
  PatienceRecorder sound;
  EXPECT_EQ(RunWith({"--check"}, sound, clock).err, "");
  PatienceRecorder stops(seconds(2000));
  const Outcome scaled = RunWith({"--check"}, stops, clock);
  EXPECT_EQ(scaled.status, 1);
  EXPECT_EQ(scaled.err,
            "torvanix: a guarded run had 2000 s before it counted as no answer: " + unit +
                " ran the calibration loop 2000 times slower than the reference "
                "machine\n");
  PatienceRecorder stopsGiven(milliseconds(1500));
  EXPECT_EQ(RunWith({"--check", "--patience=1.5"}, stopsGiven, clock).err,
            "torvanix: a guarded run had 1.5 s before it counted as no answer: as --patience set "
            "it\n");
}

void NeverReturns(void*) {
  volatile bool running = true;
  while (running) {
  }
}

// A run on another thread's guard, of the patience given, that gives no answer is noted as
// one on the mode's own guard would be.
TEST(PatienceTest, AnotherThreadsRunWithNoAnswerIsNotedToo) {
  SignalGuard signals;
  SteppingClock clock(ReferenceNanoseconds(UnitKind::Software));
  PatientGuard guard(signals, milliseconds(20), {UnitKind::Software}, clock);
  std::thread([threadGuard = guard.ForAnotherThread()] {
    EXPECT_EQ(threadGuard->Run(NeverReturns, nullptr, GuardedProgress()), GuardedEnd::NoAnswer);
  }).join();
  std::ostringstream err;
  guard.WriteNote(err);
  EXPECT_EQ(err.str(),
            "torvanix: a guarded run had 0.02 s before it counted as no answer: as --patience set "
            "it\n");
}

}  // namespace
}  // namespace torvanix
