// The one judgement of an instruction's result, for the probes of --check and for the
// random comparison alike: the correctly rounded result, and what else the x87 leaves to
// the maker of the unit.
#pragma once

#include "base/ieee.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// How a result stands against the correctly rounded one.
enum class Verdict {
  Exact,         // the expected result, bit for bit
  OneUnit,       // either 80-bit neighbour, in a primitive, where real units differ
  MakersChoice,  // another result the instruction leaves to the maker
  Failed,
};

// Returns what instruction accepts on the operands a and b, by the rule the probe table's
// generator (tools/instruction_probes.py) writes into every row: a primitive may be one unit
// off in its range and give anything beyond it, a partial FPREM step may be of any size the
// manuals allow, and everything else must be the expected result.
Acceptance AcceptanceOf(Instruction instruction, ExtendedBits a, ExtendedBits b);

// Returns the verdict on result, which instruction gave for the operands a and b, against
// the correctly rounded expected result: Exact when equal, OneUnit for a neighbour that
// acceptance allows, MakersChoice for another result it allows, Failed otherwise.
Verdict JudgeResult(Instruction instruction, Acceptance acceptance, ExtendedBits a, ExtendedBits b,
                    const ProbeResult& result, const ProbeResult& expected);

}  // namespace torvanix
