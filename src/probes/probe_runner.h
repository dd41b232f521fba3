// Running the probes: each instruction under the guard, on the frame its probe starts from,
// its result judged against the table's expected results.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "base/x87_frame.h"
#include "probes/acceptance.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"

namespace torvanix {

// What one run of an instruction starts from: the control word, the operands and the stack
// (probes/instruction_probe.h says how depth places them).
struct ProbeInput {
  Instruction instruction;
  std::uint16_t control = ControlWord::kReset;
  ExtendedBits a;
  ExtendedBits b;
  std::uint8_t depth = kOperandsOnly;
};

// Returns the frame input starts from.
X87Frame FrameOf(const ProbeInput& input);

// Returns the state input starts from in words: the control word, where its operands stand
// and what the other registers hold ("control 037F, ST(0) a, ST(1) b, the rest empty").
std::string StateText(const ProbeInput& input);

// Returns what input's instruction gives on table: the result its shape reads from the frame
// after it and the status bits the shape compares. RepeatedRemainder runs FPREM while C2 stays
// set, at most kMostRemainderSteps times, and leaves C2 set when the bound cut it short.
ProbeResult ExecuteInstruction(const InstructionTable& table, const ProbeInput& input);

// One probe as it ran.
struct ProbeOutcome {
  const InstructionProbe* probe;
  ProbeResult result;  // meaningful only when end is Finished
  GuardedEnd end;      // a remainder loop cut short by its bound ends as NoAnswer
  Verdict verdict;
};

// Returns the verdict on result for probe, by what the probe accepts.
Verdict JudgeProbe(const InstructionProbe& probe, const ProbeResult& result);

// Runs one probe on table under guard; a stopped instruction fails (but where the probe
// expects the trap), and the unit is reset.
ProbeOutcome RunProbe(const InstructionTable& table, const InstructionProbe& probe,
                      InstructionGuard& guard);

// Runs every probe, in order. An instruction the unit does not have gives one outcome,
// NotSupported, for all its probes; one that raised SIGILL fails its remaining probes with
// the same reason, unrun, and the run goes on with the next instruction.
std::vector<ProbeOutcome> RunProbes(const InstructionTable& table,
                                    std::span<const InstructionProbe> probes,
                                    InstructionGuard& guard);

}  // namespace torvanix
