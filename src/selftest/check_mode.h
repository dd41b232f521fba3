// --check: the accuracy checks and the edge cases of the operations as plain text lines.
#pragma once

#include <ostream>

#include "fpu/float_unit.h"

namespace torvanix {

// Runs the seven accuracy checks, then every edge case, on unit; writes one line per case
// and a summary line. Returns 0 when every case passed and 1 when any failed.
int RunCheckMode(std::ostream& out, const FloatUnit& unit, bool verbose);

}  // namespace torvanix
