// --compare: the 24 operations on random operand sets through the x87 and the software unit,
// one line per operation with how far their results lie apart.
#pragma once

#include <cstdint>
#include <ostream>

#include "fpu/float_unit.h"
#include "screen/clocks.h"

namespace torvanix {

struct CompareOptions {
  std::uint64_t count = 0;    // operand sets per operation
  std::uint64_t seed = 1;     // fixes every operand set
  bool showProgress = false;  // a progress line on err once the run takes more than a second
};

// The seed of a run that names none.
inline constexpr std::uint64_t kDefaultCompareSeed = 1;

// Runs options.count operand sets of each operation, Single then Double, through hardware
// and software, and writes the report to out: one line per operation (identical, one unit in
// the last place apart, further apart, and the share identical), the first few cases further
// apart in full, and a summary. Returns 0 when no result lies further than one unit from its
// counterpart, 1 otherwise.
int RunCompareMode(std::ostream& out, std::ostream& err, const FloatUnit& hardware,
                   const FloatUnit& software, MonotonicClock& clock, const CompareOptions& options);

}  // namespace torvanix
