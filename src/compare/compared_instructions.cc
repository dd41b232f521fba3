/*
 * Holds the fixed table of instruction and control word pairs that the comparison reports on, and
 * answers questions about it. The order of the table matters twice: it is the order of the report,
 * and for rows away from the reset control word it also fixes the number of their operand stream.
 * Lookup by name and stream numbering both walk the table from the top.
 */
#include "compare/compared_instructions.h"

#include <string>

#include "report/report_text.h"

namespace torvanix {

namespace {

// The control words besides the reset one.
constexpr std::uint16_t kPrecision24 = ControlWord::kReset & ~ControlWord::kPrecisionField;
// Built on kPrecision24, whose precision field is cleared: the reset word has both bits of that
// field set, so or-ing into it would leave extended precision in force.
constexpr std::uint16_t kPrecision53 = kPrecision24 | ControlWord::kPrecision53;
// The rounding field is zero at reset (round to nearest), so these three can be or-ed straight
// into the reset word.
constexpr std::uint16_t kRoundUp = ControlWord::kReset | ControlWord::kRoundUp;
constexpr std::uint16_t kRoundDown = ControlWord::kReset | ControlWord::kRoundDown;
constexpr std::uint16_t kRoundTowardZero = ControlWord::kReset | ControlWord::kRoundTowardZero;

// The rows in the order of the report: the instructions that round or compute at the reset
// control word, then those the precision and rounding controls reach under each of them.
using I = Instruction;
// clang-format off
constexpr ComparedInstruction kCompared[] = {
    {I::StoreSingle},
    {I::StoreDouble},
    {I::Add},
    {I::Subtract},
    {I::Multiply},
    {I::Divide},
    {I::SquareRoot},
    {I::PartialRemainder},
    {I::RoundToInteger},
    {I::Scale},
    {I::PartialTangent},
    {I::PartialArctangent},
    {I::YLog2X},
    {I::TwoToXMinusOne},
    {I::Sine},
    {I::Cosine},
    {I::SineCosine},
    {I::YLog2XPlusOne},
    {I::PartialRemainderNearest},
    {I::Extract},
    {I::StoreInteger16Pop},
    {I::StoreInteger32Pop},
    {I::StoreInteger64Pop},
    {I::StoreTruncated64},
    {I::LoadPackedDecimal},
    {I::StorePackedDecimal},
    {I::CompareStatus},
    {I::CompareQuietFlags},
    {I::Examine},
    {I::Add, kPrecision24},
    {I::Subtract, kPrecision24},
    {I::Multiply, kPrecision24},
    {I::Divide, kPrecision24},
    {I::SquareRoot, kPrecision24},
    {I::Add, kPrecision53},
    {I::Subtract, kPrecision53},
    {I::Multiply, kPrecision53},
    {I::Divide, kPrecision53},
    {I::SquareRoot, kPrecision53},
    {I::Add, kRoundUp},
    {I::Multiply, kRoundUp},
    {I::Divide, kRoundUp},
    {I::SquareRoot, kRoundUp},
    {I::RoundToInteger, kRoundUp},
    {I::StoreInteger32Pop, kRoundUp},
    {I::StoreSingle, kRoundUp},
    {I::StoreDouble, kRoundUp},
    {I::Add, kRoundDown},
    {I::Multiply, kRoundDown},
    {I::Divide, kRoundDown},
    {I::SquareRoot, kRoundDown},
    {I::RoundToInteger, kRoundDown},
    {I::StoreInteger32Pop, kRoundDown},
    {I::StoreSingle, kRoundDown},
    {I::StoreDouble, kRoundDown},
    {I::Add, kRoundTowardZero},
    {I::Multiply, kRoundTowardZero},
    {I::Divide, kRoundTowardZero},
    {I::SquareRoot, kRoundTowardZero},
    {I::RoundToInteger, kRoundTowardZero},
    {I::StoreInteger32Pop, kRoundTowardZero},
    {I::StoreSingle, kRoundTowardZero},
    {I::StoreDouble, kRoundTowardZero},
};
// clang-format on

}  // namespace

// Covers all three widths, though only the 64-bit one has a row in the table.
bool SomeUnitsLack(Instruction instruction) {
  return instruction == Instruction::StoreTruncated16 ||
         instruction == Instruction::StoreTruncated32 ||
         instruction == Instruction::StoreTruncated64;
}

// A reset row uses its instruction's enumerator, so reordering reset rows moves no stream. The
// others count up from kInstructionCount by their place among the rows not at reset: Add at
// kPrecision24 gets kInstructionCount, and Add at kPrecision53, after five such rows,
// kInstructionCount + 5. Inserting a row among them shifts the streams of those behind it, which
// then draw other operands from the same seed. A pair that is not in the table runs off the end
// and gets the number after the last row's.
std::uint64_t OperandStreamOf(ComparedInstruction compared) {
  if (compared.control == ControlWord::kReset) {
    return static_cast<std::uint64_t>(compared.instruction);
  }
  std::uint64_t stream = kInstructionCount;
  for (const ComparedInstruction& row : kCompared) {
    if (row.control == ControlWord::kReset) continue;
    if (row.instruction == compared.instruction && row.control == compared.control) break;
    ++stream;
  }
  return stream;
}

std::span<const ComparedInstruction> ComparedInstructions() {
  return kCompared;
}

// Only the wanted name is lowered, so a match relies on ProbeName giving lower case. An
// instruction without a row gives nothing, even if it exists.
std::optional<ComparedInstruction> ComparedInstructionNamed(std::string_view name) {
  const std::string wanted = LowerCase(name);
  for (const ComparedInstruction& compared : kCompared) {
    if (wanted == ProbeName(compared.instruction, compared.control)) return compared;
  }
  return std::nullopt;
}

}  // namespace torvanix
