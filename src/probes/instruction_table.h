// The x87 instructions the probes run, one entry each, on whole frames (probes/instruction_probe.h
// names them): two tables fill it, the machine's x87 and the software unit. Each entry runs
// its instruction on the frame it is given, so a probe decides the state it starts from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "base/ieee.h"
#include "base/x87_frame.h"
#include "fpu/float_unit.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// Runs one instruction on frame, leaving the state after it there.
using InstructionEntry = void (*)(X87Frame& frame);

struct InstructionTable {
  const char* name;  // "x87" or "software", as the reports name the unit

  // FNINIT: the unit back in its starting state, whatever a stopped instruction left.
  void (*Reset)();
  // FADD from a reset unit, as the operations run it: the calibration loop's instruction.
  ExtendedBits (*Add)(ExtendedBits a, ExtendedBits b);
  // Returns whether the unit has instruction (FCOMI and FUCOMI came with the P6, FISTTP
  // with SSE3).
  bool (*Supports)(Instruction instruction);
  // FLD m80 and then FSTP m80 from a reset unit: bits as the unit holds them, which every
  // probe's state (FRSTOR of whole 80-bit registers) takes for granted.
  ExtendedBits (*LoadStore)(ExtendedBits bits);

  // The entries, in the enumeration's order; RepeatedRemainder's is FPREM's.
  std::array<InstructionEntry, kInstructionCount> entries;

  InstructionEntry EntryOf(Instruction instruction) const {
    return entries[static_cast<std::size_t>(instruction)];
  }
};

#if TORVANIX_HAS_X87
// Returns the table whose entries run the machine's x87 instructions.
const InstructionTable& X87InstructionTable();
#endif

// Returns the table whose entries run the software unit, in integer arithmetic only.
const InstructionTable& SoftInstructionTable();

// Returns the table of the unit of that kind; Hardware only where kHasHardwareUnit holds.
const InstructionTable& InstructionTableOf(UnitKind kind);

// A table's entries as written: (instruction, entry) pairs in the enumeration's order.
using EntryList = std::array<std::pair<Instruction, InstructionEntry>, kInstructionCount>;

// Returns true when every pair of list stands at its instruction's place.
constexpr bool InEnumerationOrder(const EntryList& list) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (static_cast<std::size_t>(list[i].first) != i) return false;
  }
  return true;
}

// Returns the entries of list, indexed by instruction.
constexpr std::array<InstructionEntry, kInstructionCount> EntriesOf(const EntryList& list) {
  std::array<InstructionEntry, kInstructionCount> entries{};
  for (std::size_t i = 0; i < list.size(); ++i) entries[i] = list[i].second;
  return entries;
}

}  // namespace torvanix
