// --eval NAME OPERAND...: one instruction of the comparison, or one operation, on the unit
// under test and on the reference, each result written in full with its flags and how far
// apart the two lie: the line below every example of --compare repeats the example so.
#pragma once

#include <span>
#include <string>

#include "base/instruction_guard.h"
#include "compare_report/compare_mode.h"
#include "freestanding/text_sink.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"

namespace torvanix {

// Returns what is wrong with evaluating name on operands, or "" when nothing is: the name
// of a compared instruction with its operands in its form, or of an operation with one or
// two operands of 8 hex digits (Single) or 16 (Double).
std::string EvalError(const std::string& name, std::span<const std::string> operands);

// Runs the evaluation EvalError accepts on the tested unit under guard, and the reference, and
// writes the operands, each unit's result (its flags too, for an instruction) and how far
// apart they are, with the verdict an instruction's comparison gives and the flags that
// differ where it fails. Returns 0 when the result is within what the comparison allows, 1
// otherwise.
int RunEvalMode(TextSink& out, const CompareUnits& units, InstructionGuard& guard,
                const std::string& name, std::span<const std::string> operands);

// --eval --probe NAME: runs probe on table under guard as --check runs it, and writes its
// name, operands and state, the result, the expected result and the verdict --check gives,
// with how far apart the values are and which flags differ. Returns 0 when it passes, 1
// when it fails.
int RunProbeEvalMode(TextSink& out, const InstructionTable& table, InstructionGuard& guard,
                     const InstructionProbe& probe);

}  // namespace torvanix
