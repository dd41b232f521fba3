// --bench: the 24 timed loops on fixed operands, timed with a monotonic clock.
#pragma once

#include <ostream>
#include <vector>

#include "screen/clocks.h"

namespace torvanix {

struct BenchOptions {
  bool json = false;  // one JSON object per line instead of aligned columns
  int repeat = 0;     // runs of every loop, reported as minimum and median; 0 for one run
};

// The minimum and median of a loop's timings; an even count takes the mean of the middle two.
struct TimingSummary {
  double minimum = 0;
  double median = 0;
};

// Returns the minimum and median of timings, which must not be empty.
TimingSummary SummarizeTimings(std::vector<double> timings);

// Runs every benchmark loop, Single then Double, in menu order, each on its fixed operands,
// and writes one line per loop. Returns 0.
int RunBenchMode(std::ostream& out, MonotonicClock& clock, const BenchOptions& options);

}  // namespace torvanix
