// The instruction table on the software unit: every entry computes in integer arithmetic,
// so it needs no reset and never traps.
#include "probes/instruction_table.h"

#include <cassert>

#include "soft/soft_extended.h"

namespace torvanix {

namespace {

// The control word a reset gives: 64-bit precision (PC = 11), round to nearest (RC = 00),
// every exception masked (bits 0 to 5), and bit 6, which reads as 1.
constexpr std::uint16_t kResetControlWord = 0x037F;

// Nothing to reset: the software unit keeps no state.
void Reset() {}

// The entries below adapt the software unit's forms to the table's.
std::uint16_t ResetControlWord() {
  return kResetControlWord;
}

ComparisonFlags Compare(ExtendedBits a, ExtendedBits b) {
  switch (soft::Compare(a, b)) {
    case soft::Order::Below:
      return {.carry = true};
    case soft::Order::Equal:
      return {.zero = true};
    case soft::Order::Above:
      return {};
    case soft::Order::Unordered:
      break;
  }
  return {.carry = true, .parity = true, .zero = true};
}

}  // namespace

const InstructionTable& SoftInstructionTable() {
  static constexpr InstructionTable table{
      .name = "software",
      .Reset = Reset,
      .ResetControlWord = ResetControlWord,
      .LoadSingle = soft::LoadSingle,
      .LoadDouble = soft::LoadDouble,
      .StoreSingle = soft::StoreSingle,
      .StoreDouble = soft::StoreDouble,
      .Add = soft::Add,
      .Subtract = soft::Subtract,
      .Multiply = soft::Multiply,
      .Divide = soft::Divide,
      .SquareRoot = soft::SquareRoot,
      .ChangeSign = soft::ChangeSign,
      .Absolute = soft::Absolute,
      .PartialRemainder = soft::PartialRemainder,
      .RoundToInteger = soft::RoundToInteger,
      .Scale = soft::Scale,
      .PartialTangent = soft::PartialTangent,
      .PartialArctangent = soft::PartialArctangent,
      .YLog2X = soft::YLog2X,
      .TwoToXMinusOne = soft::TwoToXMinusOne,
      .LoadPi = soft::LoadPi,
      .LoadLog2e = soft::LoadLog2e,
      .LoadOne = soft::LoadOne,
      .LoadZero = soft::LoadZero,
      .Compare = Compare,
  };
  return table;
}

const InstructionTable& InstructionTableOf([[maybe_unused]] UnitKind kind) {
  assert(kHasHardwareUnit || kind == UnitKind::Software);
#if TORVANIX_HAS_X87
  if (kind == UnitKind::Hardware) return X87InstructionTable();
#endif
  return SoftInstructionTable();
}

}  // namespace torvanix
