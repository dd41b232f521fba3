// The one judgement of an instruction's result, for the probes of --check and for the
// random comparison alike: the correctly rounded result, and what else the x87 leaves to
// the maker of the unit.
#pragma once

#include "base/ieee.h"
#include "probes/instruction_probe.h"

namespace torvanix {

struct ProbeInput;

// How a result stands against the correctly rounded one.
enum class Verdict {
  Exact,         // the expected result, bit for bit, status included
  OneUnit,       // either 80-bit neighbour, in a primitive, where real units differ
  MakersChoice,  // another result the instruction leaves to the maker
  Failed,
  NotSupported,  // an instruction the unit does not have (FISTTP before SSE3)
};

// Returns what an instruction accepts on input's operands, by the rule the probe table's
// generator (tools/instruction_probes.py) writes into every row: a primitive may be one unit
// off in its range and give anything beyond it, a partial FPREM step may be of any size the
// manuals allow, and everything else must be the expected result.
Acceptance AcceptanceOf(const ProbeInput& input);

// Returns the verdict on result, which input's instruction gave, against the correctly
// rounded expected result: Exact when equal, OneUnit for a neighbour that acceptance allows,
// MakersChoice for another result it allows, Failed otherwise. A primitive's C1 (the
// direction of its last bit) is its maker's, and so is its PE where the result is exact.
Verdict JudgeResult(Acceptance acceptance, const ProbeInput& input, const ProbeResult& result,
                    const ProbeResult& expected);

}  // namespace torvanix
