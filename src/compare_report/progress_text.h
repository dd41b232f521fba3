// The progress line of a comparison, in the width of the terminal it is shown on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "compare/block_runner.h"

namespace torvanix {

// Returns the time left as "0:42", "12:05" or "3:02:09".
std::string TimeLeftText(std::int64_t nanoseconds);

// Returns how far the run has come in at most width characters, the time left estimated
// from the pace so far: "comparing: 3 of 24 rows, sine Double, 45.2 %, 1:02 left" where it
// fits, and down to "3/24 sine Double 45.2 % 1:02" in 40 columns.
std::string ComparisonProgressText(const RunProgress& progress, std::int64_t elapsedNanoseconds,
                                   std::size_t width);

}  // namespace torvanix
