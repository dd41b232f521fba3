// A simulated x87 of another maker, for the tests that a correct unit passes whatever it
// rounds the other way: the software unit with the primitives one unit off on the hard
// probes, and partial remainders that develop 63 quotient bits a step where the software
// unit develops 32 + D mod 32.
#pragma once

#include <cassert>
#include <string_view>

#include "base/ieee.h"
#include "base/x87_constants.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"
#include "soft/soft_extended.h"
#include "support/faulty_tables.h"

namespace torvanix::testing {

// Returns true for the operands of a probe of instruction whose result the simulated unit
// rounds the other way: those a hair from halfway, and the random ones.
inline bool RoundedTheOtherWay(Instruction instruction, ExtendedBits a, ExtendedBits b = {}) {
  for (const InstructionProbe& probe : InstructionProbes()) {
    if (probe.instruction != instruction || probe.a != a || probe.b != b) continue;
    const std::string_view note = probe.note;
    return note.find("hair from halfway") != note.npos || note.find("random") != note.npos;
  }
  return false;
}

// Returns x one unit up or down in its significand: the moved results lie inside a binade.
inline ExtendedBits OneUnitAway(ExtendedBits x, bool up) {
  assert(x.significand != (up ? ~std::uint64_t{0} : ExtendedFormat::kIntegerBit));
  x.significand += up ? 1 : ~std::uint64_t{0};
  return x;
}

// The primitives of the simulated unit, on the software unit's frames: the tangent and the
// logarithm one unit up where it rounds the other way, the arctangent and 2^x - 1 one unit
// down, so both neighbours occur. The probes' operands are read before the instruction runs
// (a is ST(1) for the two that read it first).
template <Instruction kInstruction, int kResult, bool kUp>
void OtherPrimitive(X87Frame& frame) {
  const InstructionShape& shape = ShapeOf(kInstruction);
  const bool reversed = shape.operandForm == OperandForm::M80Reversed;
  const ExtendedBits a = reversed ? frame.stack[1] : frame.stack[0];
  const ExtendedBits b =
      reversed ? frame.stack[0] : (shape.operandCount > 1 ? frame.stack[1] : ExtendedBits{});
  SoftInstructionTable().EntryOf(kInstruction)(frame);
  if (RoundedTheOtherWay(kInstruction, a, b)) {
    frame.stack[kResult] = OneUnitAway(frame.stack[kResult], kUp);
  }
}

// Returns the simulated unit's table.
inline InstructionTable OtherX87Table() {
  InstructionTable table = SoftInstructionTable();
  table.name = "other x87";
  auto set = [&](Instruction instruction, InstructionEntry entry) {
    table.entries[static_cast<std::size_t>(instruction)] = entry;
  };
  set(Instruction::PartialTangent, OtherPrimitive<Instruction::PartialTangent, 1, true>);
  set(Instruction::PartialArctangent, OtherPrimitive<Instruction::PartialArctangent, 0, false>);
  set(Instruction::YLog2X, OtherPrimitive<Instruction::YLog2X, 0, true>);
  set(Instruction::TwoToXMinusOne, OtherPrimitive<Instruction::TwoToXMinusOne, 0, false>);
  set(Instruction::PartialRemainder, RemainderOfLongSteps);
  set(Instruction::RepeatedRemainder, RemainderOfLongSteps);
  return table;
}

}  // namespace torvanix::testing
