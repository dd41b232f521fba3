// --bench: the 24 timed loops on fixed operands, timed with a monotonic clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <vector>

#include "base/stop_request.h"
#include "bench/benchmark_table.h"
#include "fpu/float_unit.h"
#include "freestanding/text_sink.h"
#include "screen/clocks.h"

namespace torvanix {

struct BenchOptions {
  bool json = false;  // one JSON object per line instead of aligned columns
  int repeat = 0;     // runs of every loop, reported as minimum and median; 0 for one run
  UnitKind unit = kDefaultUnit;  // whose loops run
  bool showProgress = false;     // a progress line on err once the run takes more than a second
  std::size_t columns = 80;      // the width of the terminal err is, for the progress line
  const StopRequest* stop = nullptr;  // ends the run after the loop in hand; nullptr for never
};

// The minimum and median of a loop's nanoseconds per repetition; an even count takes the
// mean of the middle two.
struct TimingSummary {
  double minimum = 0;
  double median = 0;
};

// Returns the minimum and median time per repetition of runs that took elapsed nanoseconds
// each (not empty) for repetitions each, every figure rounded once from the exact quotient.
TimingSummary SummarizeTimings(std::vector<std::int64_t> elapsed, std::int64_t repetitions);

// One loop's result and its time in every run.
struct BenchMeasurement {
  const BenchmarkDefinition* bench;
  Precision type;
  std::uint64_t resultBits = 0;
  std::vector<std::int64_t> elapsed;  // nanoseconds of each run
};

// What a run of the whole table tells as it goes.
class BenchObserver {
 public:
  virtual ~BenchObserver() = default;
  // After each run of a loop, outside the timed stretch: the clock's reading at its end, the
  // loop's number from 1 to 24 and the runs done of it so far.
  virtual void AfterRun(std::int64_t nowNanoseconds, const BenchmarkDefinition& bench,
                        Precision type, int number, int runsDone) = 0;
  // After all runs of a loop.
  virtual void Measured(const BenchMeasurement& measurement) = 0;
  // Returns whether the run goes on, asked before each loop: false ends it.
  virtual bool GoOn() = 0;
};

// Runs every benchmark loop of unit, Single then Double, in menu order, each on its fixed
// operands, runs times, while the observer says to go on; the clock is read just before and
// just after each run.
void RunBenchLoops(MonotonicClock& clock, UnitKind unit, int runs, BenchObserver& observer);

// Writes the text report's line of one loop: its result and its time per repetition, or the
// minimum and median of its runs where it was repeated.
void WriteBenchLine(TextSink& out, const BenchMeasurement& measurement, bool repeated);

// Runs every loop of the options' unit and writes one line per loop to out, flushed as soon
// as the loop is done, and the progress line (if shown) to err; the clock is read once more
// at the start where the progress line may show. A stop, or a line that does not reach out,
// ends the run after the loop in hand. Returns 0.
int RunBenchMode(std::ostream& out, std::ostream& err, MonotonicClock& clock,
                 const BenchOptions& options);

}  // namespace torvanix
