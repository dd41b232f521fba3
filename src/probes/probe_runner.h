// Running the probes: each instruction under the guard, its result judged against the
// table's expected results.
#pragma once

#include <span>
#include <vector>

#include "base/instruction_guard.h"
#include "probes/acceptance.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"

namespace torvanix {

// Returns what instruction gives on table for the operands a and b (those it takes).
// RepeatedRemainder runs FPREM while C2 stays set, at most kMostRemainderSteps times, and
// leaves C2 set when the bound cut it short.
ProbeResult ExecuteInstruction(const InstructionTable& table, Instruction instruction,
                               ExtendedBits a, ExtendedBits b);

// One probe as it ran.
struct ProbeOutcome {
  const InstructionProbe* probe;
  ProbeResult result;  // meaningful only when end is Finished
  GuardedEnd end;      // a remainder loop cut short by its bound ends as NoAnswer
  Verdict verdict;
};

// Returns the verdict on result for probe, by what the probe accepts.
Verdict JudgeProbe(const InstructionProbe& probe, const ProbeResult& result);

// Runs one probe on table under guard; a stopped instruction fails, and the unit is reset.
ProbeOutcome RunProbe(const InstructionTable& table, const InstructionProbe& probe,
                      InstructionGuard& guard);

// Runs every probe, in order.
std::vector<ProbeOutcome> RunProbes(const InstructionTable& table,
                                    std::span<const InstructionProbe> probes,
                                    InstructionGuard& guard);

}  // namespace torvanix
