// The mnemonic and operand and result forms of every instruction the probes run.
#include <array>
#include <cstddef>

#include "probes/instruction_probe.h"

namespace torvanix {

namespace {

struct ShapeEntry {
  Instruction instruction;
  InstructionShape shape;
};

// Short names keep each entry on one line.
constexpr auto kM80 = OperandForm::M80;
constexpr auto kM32 = OperandForm::M32;
constexpr auto kM64 = OperandForm::M64;
constexpr auto kExtended = ResultForm::M80;

// clang-format off
constexpr std::array kShapes = std::to_array<ShapeEntry>({
    {Instruction::LoadSingle,        {"fld m32",  1, kM32, kExtended,                false}},
    {Instruction::LoadDouble,        {"fld m64",  1, kM64, kExtended,                false}},
    {Instruction::StoreSingle,       {"fstp m32", 1, kM80, ResultForm::M32,       false}},
    {Instruction::StoreDouble,       {"fstp m64", 1, kM80, ResultForm::M64,       false}},
    {Instruction::Add,               {"fadd",     2, kM80, kExtended,                false}},
    {Instruction::Subtract,          {"fsub",     2, kM80, kExtended,                false}},
    {Instruction::Multiply,          {"fmul",     2, kM80, kExtended,                false}},
    {Instruction::Divide,            {"fdiv",     2, kM80, kExtended,                false}},
    {Instruction::SquareRoot,        {"fsqrt",    1, kM80, kExtended,                false}},
    {Instruction::ChangeSign,        {"fchs",     1, kM80, kExtended,                false}},
    {Instruction::Absolute,          {"fabs",     1, kM80, kExtended,                false}},
    {Instruction::PartialRemainder,  {"fprem",    2, kM80, ResultForm::WithC2,       false}},
    {Instruction::RepeatedRemainder, {"fprem",    2, kM80, ResultForm::WithC2,       false}},
    {Instruction::RoundToInteger,    {"frndint",  1, kM80, kExtended,                false}},
    {Instruction::Scale,             {"fscale",   2, kM80, kExtended,                false}},
    {Instruction::PartialTangent,    {"fptan",    1, kM80, ResultForm::Pair,         true}},
    {Instruction::PartialArctangent, {"fpatan",   2, kM80, kExtended,                true}},
    {Instruction::YLog2X,            {"fyl2x",    2, kM80, kExtended,                true}},
    {Instruction::TwoToXMinusOne,    {"f2xm1",    1, kM80, kExtended,                true}},
    {Instruction::LoadPi,            {"fldpi",    0, kM80, kExtended,                false}},
    {Instruction::LoadLog2e,         {"fldl2e",   0, kM80, kExtended,                false}},
    {Instruction::LoadOne,           {"fld1",     0, kM80, kExtended,                false}},
    {Instruction::LoadZero,          {"fldz",     0, kM80, kExtended,                false}},
    {Instruction::Compare,           {"fcomi",    2, kM80, ResultForm::Flags,        false}},
    {Instruction::ResetControlWord,  {"fnstcw",   0, kM80, ResultForm::ControlWord,  false}},
});
// clang-format on

// The table is indexed by the enumeration: each entry must stand at its own value.
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    if (static_cast<std::size_t>(kShapes[i].instruction) != i) return false;
  }
  return true;
}
static_assert(InEnumerationOrder());

}  // namespace

const InstructionShape& ShapeOf(Instruction instruction) {
  return kShapes[static_cast<std::size_t>(instruction)].shape;
}

}  // namespace torvanix
