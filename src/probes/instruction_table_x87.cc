// The instruction table on the machine's x87: each entry resets the unit, loads its operands
// with FLD m80, runs its one instruction and stores every result with FSTP m80.
#include "probes/instruction_table.h"

// Only where there is an x87 to drive.
#if TORVANIX_HAS_X87
#include "x87/x87.h"

namespace torvanix {

namespace {

using x87::Extended;

// Returns the value x holds as FSTP m80 writes it.
ExtendedBits Bits(Extended x) {
  ExtendedBits bits;
  x87::Store(x, bits);
  return bits;
}

// The entries below do what InstructionTable says of them, each from a reset unit.
std::uint16_t ResetControlWord() {
  x87::Reset();
  return x87::StoreControlWord();
}

ExtendedBits LoadSingle(std::uint32_t bits) {
  const Single value = SingleFromBits(bits);
  x87::Reset();
  return Bits(x87::Load(value));
}
ExtendedBits LoadDouble(std::uint64_t bits) {
  const Double value = DoubleFromBits(bits);
  x87::Reset();
  return Bits(x87::Load(value));
}

std::uint32_t StoreSingle(ExtendedBits x) {
  Single stored;
  x87::Reset();
  x87::Store(x87::Load(x), stored);
  return SingleBits(stored);
}
std::uint64_t StoreDouble(ExtendedBits x) {
  Double stored;
  x87::Reset();
  x87::Store(x87::Load(x), stored);
  return DoubleBits(stored);
}

// One instruction of one or two 80-bit operands, from a reset unit.
template <Extended (*Instruction)(Extended)>
ExtendedBits Unary(ExtendedBits x) {
  x87::Reset();
  return Bits(Instruction(x87::Load(x)));
}
template <Extended (*Instruction)(Extended, Extended)>
ExtendedBits Binary(ExtendedBits a, ExtendedBits b) {
  x87::Reset();
  const Extended left = x87::Load(a);
  return Bits(Instruction(left, x87::Load(b)));
}
template <Extended (*Instruction)()>
ExtendedBits Constant() {
  x87::Reset();
  return Bits(Instruction());
}

ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  x87::Reset();
  const Extended dividend = x87::Load(a);
  return Bits(x87::PartialRemainder(dividend, x87::Load(divisor), incomplete));
}

TangentPair<ExtendedBits> PartialTangent(ExtendedBits t) {
  x87::Reset();
  const TangentPair<Extended> pair = x87::PartialTangent(x87::Load(t));
  const ExtendedBits x = Bits(pair.x);
  return {x, Bits(pair.y)};
}

ComparisonFlags Compare(ExtendedBits a, ExtendedBits b) {
  x87::Reset();
  const Extended left = x87::Load(a);
  return x87::CompareFlags(left, x87::Load(b));
}

}  // namespace

const InstructionTable& X87InstructionTable() {
  static constexpr InstructionTable table{
      .name = "x87",
      .Reset = x87::Reset,
      .ResetControlWord = ResetControlWord,
      .LoadSingle = LoadSingle,
      .LoadDouble = LoadDouble,
      .StoreSingle = StoreSingle,
      .StoreDouble = StoreDouble,
      .Add = Binary<x87::Add>,
      .Subtract = Binary<x87::Subtract>,
      .Multiply = Binary<x87::Multiply>,
      .Divide = Binary<x87::Divide>,
      .SquareRoot = Unary<x87::SquareRoot>,
      .ChangeSign = Unary<x87::ChangeSign>,
      .Absolute = Unary<x87::Absolute>,
      .PartialRemainder = PartialRemainder,
      .RoundToInteger = Unary<x87::RoundToInteger>,
      .Scale = Binary<x87::Scale>,
      .PartialTangent = PartialTangent,
      .PartialArctangent = Binary<x87::PartialArctangent>,
      .YLog2X = Binary<x87::YLog2X>,
      .TwoToXMinusOne = Unary<x87::TwoToXMinusOne>,
      .LoadPi = Constant<x87::LoadPi>,
      .LoadLog2e = Constant<x87::LoadLog2e>,
      .LoadOne = Constant<x87::LoadOne>,
      .LoadZero = Constant<x87::LoadZero>,
      .Compare = Compare,
  };
  return table;
}

}  // namespace torvanix
#endif
