// The rows of the instruction comparison: the instructions that round or compute, each at
// the reset control word and under the precision and rounding controls that reach it, and
// the stream of operands each row draws from.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/x87_words.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// An instruction the comparison draws operands for, under one control word.
struct ComparedInstruction {
  Instruction instruction;
  std::uint16_t control = ControlWord::kReset;
};

// Returns the rows of the comparison, the instructions that round or compute, in the order
// of its report: each at the reset control word, then those the precision and rounding
// controls reach under each of them.
std::span<const ComparedInstruction> ComparedInstructions();

// Returns the compared instruction whose row the report names name, in any case ("fadd",
// "FADD/pc24"), or nothing.
std::optional<ComparedInstruction> ComparedInstructionNamed(std::string_view name);

// Returns true for an instruction that some x87 the program runs on lacks, FISTTP (it came
// with SSE3), whose row a run there leaves out.
bool SomeUnitsLack(Instruction instruction);

// Returns the stream a row draws its operands from: a reset row its instruction's, as before
// the control words came, the others one each after the instructions, in the rows' order.
std::uint64_t OperandStreamOf(ComparedInstruction compared);

}  // namespace torvanix
