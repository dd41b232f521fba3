#include "control/patience.h"

#include "base/x87_constants.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <utility>

namespace torvanix {

namespace {

// The calibration loop on the reference machine, an AMD EPYC with the program built as `make`
// builds it: the quickest of many runs. calibration_bench (`make bench`) times the loop and
// prints each unit's slowdown against these figures.
constexpr std::int64_t kX87ReferenceNanoseconds = 660000;
constexpr std::int64_t kSoftwareReferenceNanoseconds = 100000;
// Both loops take long enough that the calibration's own patience is at least the base.
static_assert(kMostSlowdown * kSoftwareReferenceNanoseconds >= 1000 * kBasePatience.count());
static_assert(kSoftwareReferenceNanoseconds <= kX87ReferenceNanoseconds);

// Runs of the loop per measurement: the quickest is the unit's, a pause of the machine in one
// of them is not.
constexpr int kCalibrationRuns = 3;

// One run of the calibration loop as the guarded body runs it.
struct CalibrationRun {
  const InstructionTable* table;
  ExtendedBits sum;
  GuardedProgress progress;  // one piece: the sum
};

// Runs the calibration loop of a CalibrationRun and keeps the sum there: the body the guard
// runs.
void AddUp(void* context) {
  CalibrationRun& run = *static_cast<CalibrationRun*>(context);
  run.sum = RunCalibrationLoop(*run.table);
  run.progress.Finish();
}

// Returns the patience as seconds without trailing zeros: "2000", "0.5".
std::string SecondsText(std::chrono::microseconds patience) {
  const auto micros = patience.count();
  std::string text = std::to_string(micros / 1000000);
  std::string fraction = std::to_string(1000000 + micros % 1000000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? text : text + "." + fraction;
}

// The guard of another thread of a guarded mode: its own guard, whose runs that give no
// answer count in the PatientGuard it came from.
class ThreadPatientGuard final : public InstructionGuard {
 public:
  ThreadPatientGuard(std::unique_ptr<InstructionGuard> guard, std::atomic<bool>& ranOut)
      : guard_(std::move(guard)), ranOut_(ranOut) {}

  GuardedEnd Run(void (*body)(void* context), void* context,
                 const GuardedProgress& progress) override {
    const GuardedEnd end = guard_->Run(body, context, progress);
    if (end == GuardedEnd::NoAnswer) ranOut_ = true;
    return end;
  }
  void SetPatience(std::chrono::microseconds patience) override { guard_->SetPatience(patience); }
  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<ThreadPatientGuard>(guard_->ForAnotherThread(), ranOut_);
  }

 private:
  std::unique_ptr<InstructionGuard> guard_;
  std::atomic<bool>& ranOut_;
};

// Returns how a report names the unit of kind.
std::string UnitText(UnitKind kind) {
  return std::string("the ") + InstructionTableOf(kind).name + " unit";
}

}  // namespace

ExtendedBits RunCalibrationLoop(const InstructionTable& table) {
  const ExtendedBits one = kExtendedOne;
  ExtendedBits sum{};  // +0
  for (int i = 0; i < kCalibrationAdditions; ++i) sum = table.Add(sum, one);
  return sum;
}

std::int64_t ReferenceNanoseconds(UnitKind kind) {
  return kind == UnitKind::Hardware ? kX87ReferenceNanoseconds : kSoftwareReferenceNanoseconds;
}

Slowdown MeasureSlowdown(const InstructionTable& table, std::int64_t referenceNanoseconds,
                         InstructionGuard& guard, MonotonicClock& clock) {
  assert(referenceNanoseconds > 0);
  // Step 1: patient enough for the slowest unit the patience scales to, and no more.
  guard.SetPatience(std::chrono::microseconds(referenceNanoseconds * kMostSlowdown / 1000 + 1));
  // Step 2: the quickest run; a stop or another sum ends the measurement.
  std::int64_t quickest = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < kCalibrationRuns; ++i) {
    CalibrationRun run{&table, {}, {}};
    const std::int64_t start = clock.ReadNanoseconds();
    const GuardedEnd end = guard.Run(AddUp, &run, run.progress);
    const std::int64_t elapsed = clock.ReadNanoseconds() - start;
    if (end != GuardedEnd::Finished) {
      table.Reset();
      return {1, end, false};
    }
    if (run.sum != kCalibrationSum) return {1, end, true};
    quickest = std::min(quickest, elapsed);
  }
  // Step 3: the ratio to the nearest whole number, within its bounds.
  const std::int64_t times = (quickest + referenceNanoseconds / 2) / referenceNanoseconds;
  return {std::clamp<std::int64_t>(times, 1, kMostSlowdown), GuardedEnd::Finished, false};
}

std::chrono::microseconds PatienceFor(std::int64_t slowdown, std::chrono::microseconds base) {
  return base * std::clamp<std::int64_t>(slowdown, 1, kMostSlowdown);
}

PatientGuard::PatientGuard(InstructionGuard& guard, std::chrono::microseconds given,
                           std::initializer_list<UnitKind> kinds, MonotonicClock& clock)
    : guard_(guard), patience_(given), given_(given.count() != 0) {
  if (!given_) {
    for (const UnitKind kind : kinds) {
      const Slowdown slowdown =
          MeasureSlowdown(InstructionTableOf(kind), ReferenceNanoseconds(kind), guard, clock);
      const bool measured = slowdown.end == GuardedEnd::Finished && !slowdown.wrongSum;
      if (!measured && !faulty_) {
        faulty_ = kind;
        fault_ = slowdown;
      } else if (measured && (!slowest_ || slowdown.times > slowdown_.times)) {
        slowest_ = kind;
        slowdown_ = slowdown;
      }
    }
    patience_ = PatienceFor(slowdown_.times);
  }
  guard_.SetPatience(patience_);
}

GuardedEnd PatientGuard::Run(void (*body)(void* context), void* context,
                             const GuardedProgress& progress) {
  const GuardedEnd end = guard_.Run(body, context, progress);
  if (end == GuardedEnd::NoAnswer) ranOut_ = true;
  return end;
}

std::unique_ptr<InstructionGuard> PatientGuard::ForAnotherThread() {
  return std::make_unique<ThreadPatientGuard>(guard_.ForAnotherThread(), ranOut_);
}

void PatientGuard::WriteNote(std::ostream& err) const {
  if (!ranOut_ && !faulty_) return;
  err << "torvanix: a guarded run had " << SecondsText(patience_)
      << " s before it counted as no answer: ";
  if (given_) {
    err << "as --patience set it";
  } else if (slowest_) {
    err << UnitText(*slowest_) << " ran the calibration loop ";
    if (slowdown_.times == 1) {
      err << "as fast as the reference machine";
    } else {
      err << slowdown_.times << " times slower than the reference machine";
    }
  }
  if (faulty_) {
    err << (slowest_ ? "; the loop on " : "the calibration loop on ") << UnitText(*faulty_) << " "
        << (fault_.wrongSum ? "gave a wrong sum"
                            : std::string("stopped (") + GuardedEndText(fault_.end) + ")")
        << (slowest_ ? "" : ", so the patience was not scaled");
  }
  err << '\n';
}

}  // namespace torvanix
