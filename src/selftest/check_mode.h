// --check: the accuracy checks, the edge cases of the operations and the instruction probes
// as plain text lines or JSON lines.
#pragma once

#include <ostream>

#include "base/instruction_guard.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"

namespace torvanix {

struct CheckOptions {
  bool verbose = false;           // the difference of each accuracy check too
  bool json = false;              // one JSON object per line instead of aligned columns
  bool instructionsOnly = false;  // the instruction probes alone, without the cases
};

// Runs the seven accuracy checks and every edge case on unit, then every instruction probe
// on instructions, each under guard; writes one line per case and probe, one summary line
// per instruction and a last summary line of all. Returns 0 when everything passed and 1
// when anything failed.
int RunCheckMode(std::ostream& out, const FloatUnit& unit, const InstructionTable& instructions,
                 InstructionGuard& guard, const CheckOptions& options);

}  // namespace torvanix
