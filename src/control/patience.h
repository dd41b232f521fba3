// How long a guarded run may take before it counts as no answer. A unit under an
// instruction-level simulator or a slow translator runs hundreds of times slower than this
// machine, and a fixed limit would fail its sound instructions; so the guarded modes time a
// calibration loop of exact additions on each unit they run, and scale the patience by how
// much slower than the reference machine the unit ran it.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <ostream>

#include "base/ieee.h"
#include "base/instruction_guard.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"
#include "screen/clocks.h"

namespace torvanix {

// The patience on a unit as fast as the reference machine, where the longest guarded run (a
// batch of the comparison's primitives) takes under ten milliseconds.
inline constexpr std::chrono::microseconds kBasePatience = std::chrono::seconds(1);
// The slowest a unit is taken to be: the patience grows up to this many times the base.
inline constexpr std::int64_t kMostSlowdown = 10000;

// The calibration loop: FLDZ, then FLD1 added this many times, each sum an exact integer.
inline constexpr int kCalibrationAdditions = 16384;
inline constexpr ExtendedBits kCalibrationSum{0x8000000000000000, 0x400D};  // 16384 = 2^14

// Returns the sum the calibration loop gives on table: kCalibrationSum on a sound unit.
ExtendedBits RunCalibrationLoop(const InstructionTable& table);

// Returns the reference machine's nanoseconds for the calibration loop on the unit of kind.
std::int64_t ReferenceNanoseconds(UnitKind kind);

// What timing the calibration loop on a unit found.
struct Slowdown {
  std::int64_t times = 1;                 // from 1 to kMostSlowdown; 1 when not measured
  GuardedEnd end = GuardedEnd::Finished;  // how the loop ended; measured only when Finished
  bool wrongSum = false;                  // the loop finished with another sum: not measured
};

// Returns how many times slower than referenceNanoseconds the calibration loop runs on table,
// timed on clock, the quickest of a few runs. Each run is under guard, patient for
// kMostSlowdown times the reference: a loop that stops, or gives another sum, says that the
// unit is faulty rather than slow, and leaves the slowdown at 1.
Slowdown MeasureSlowdown(const InstructionTable& table, std::int64_t referenceNanoseconds,
                         InstructionGuard& guard, MonotonicClock& clock);

// Returns the patience on a unit slowdown times slower than the reference machine: base
// times slowdown, slowdown taken from 1 to kMostSlowdown.
std::chrono::microseconds PatienceFor(std::int64_t slowdown,
                                      std::chrono::microseconds base = kBasePatience);

// The guard of a guarded mode: another guard with the patience the mode's units need, which
// remembers whether any run gave no answer.
class PatientGuard final : public InstructionGuard {
 public:
  // Sets guard's patience to given, or when given is zero to PatienceFor the slowest of the
  // units of kinds, each measured on clock.
  PatientGuard(InstructionGuard& guard, std::chrono::microseconds given,
               std::initializer_list<UnitKind> kinds, MonotonicClock& clock);

  GuardedEnd Run(void (*body)(void* context), void* context,
                 const GuardedProgress& progress) override;
  // A guard of the same patience for another thread, whose runs that give no answer count
  // here too.
  std::unique_ptr<InstructionGuard> ForAnotherThread() override;

  // Writes one line to err on how long a run could take and why, when that mattered: a run
  // gave no answer, or a calibration loop stopped or gave another sum.
  void WriteNote(std::ostream& err) const;

 private:
  InstructionGuard& guard_;
  std::chrono::microseconds patience_;
  bool given_;
  std::optional<UnitKind> slowest_;  // the measured unit whose slowdown set the patience
  Slowdown slowdown_;
  std::optional<UnitKind> faulty_;  // the first unit whose loop could not be measured
  Slowdown fault_;
  std::atomic<bool> ranOut_ = false;
};

}  // namespace torvanix
