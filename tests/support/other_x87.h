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

// The primitives of the simulated unit: the tangent and the logarithm one unit up where it
// rounds the other way, the arctangent and 2^x - 1 one unit down, so both neighbours occur.
inline TangentPair<ExtendedBits> OtherTangent(ExtendedBits t) {
  const TangentPair<ExtendedBits> pair = SoftInstructionTable().PartialTangent(t);
  if (!RoundedTheOtherWay(Instruction::PartialTangent, t)) return pair;
  return {pair.x, OneUnitAway(pair.y, true)};
}
inline ExtendedBits OtherArctangent(ExtendedBits y, ExtendedBits x) {
  const ExtendedBits angle = soft::PartialArctangent(y, x);
  return RoundedTheOtherWay(Instruction::PartialArctangent, y, x) ? OneUnitAway(angle, false)
                                                                  : angle;
}
inline ExtendedBits OtherYLog2X(ExtendedBits y, ExtendedBits x) {
  const ExtendedBits product = soft::YLog2X(y, x);
  return RoundedTheOtherWay(Instruction::YLog2X, y, x) ? OneUnitAway(product, true) : product;
}
inline ExtendedBits OtherTwoToXMinusOne(ExtendedBits x) {
  const ExtendedBits power = soft::TwoToXMinusOne(x);
  return RoundedTheOtherWay(Instruction::TwoToXMinusOne, x) ? OneUnitAway(power, false) : power;
}

// FPREM whose partial steps develop the most quotient bits the manuals allow.
inline ExtendedBits RemainderOfLongSteps(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  return soft::PartialRemainderWithStep(a, divisor, kMostPartialStepBits, incomplete);
}

// Returns the simulated unit's table.
inline InstructionTable OtherX87Table() {
  InstructionTable table = SoftInstructionTable();
  table.name = "other x87";
  table.PartialTangent = OtherTangent;
  table.PartialArctangent = OtherArctangent;
  table.YLog2X = OtherYLog2X;
  table.TwoToXMinusOne = OtherTwoToXMinusOne;
  table.PartialRemainder = RemainderOfLongSteps;
  return table;
}

}  // namespace torvanix::testing
