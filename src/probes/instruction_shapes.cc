// The mnemonic, operand and result forms and compared status bits of every instruction the
// probes run, and the names their control words add.
#include <array>
#include <cstddef>

#include "base/x87_words.h"
#include "probes/instruction_probe.h"

namespace torvanix {

namespace {

// Pairs a shape with the instruction it describes. ShapeOf does not read the instruction; it is
// there so that InEnumerationOrder can prove each row stands where the lookup expects it, which a
// bare list of shapes could not show.
struct ShapeEntry {
  Instruction instruction;
  InstructionShape shape;
};

// Short names keep each entry on one line.
using I = Instruction;
using O = OperandForm;
using R = ResultForm;
// The status bits compared: the exception flags and SF always; C1 where defined (the
// round-up indicator, 0, a quotient bit or a sign), C2 for the range errors and partial
// remainders, C0 C2 C3 for the comparisons and FXAM.
constexpr std::uint16_t kFlags = StatusWord::kExceptions | StatusWord::kStackFault;
// Each set widens the one before. The rows for fnstcw, ffree, fnstenv and fldcw stay with plain
// kFlags, because the x87 leaves C1 undefined after them and comparing it would report differences
// that mean nothing.
constexpr std::uint16_t kC1 = kFlags | StatusWord::kCondition1;
// For fptan, fsin, fcos and fsincos, which set C2 and leave the operand alone when its magnitude
// is 2^63 or more. The bit is what tells an operand left as it was from a computed result.
constexpr std::uint16_t kC2 = kC1 | StatusWord::kCondition2;
// For FPREM and FPREM1, C2 marks an incomplete reduction; after a complete one C0, C3 and C1 hold
// the quotient's low three bits, highest first. A quotient of 5, binary 101, sets C0 and C1 and
// clears C3. fcomi and fucomi take kC1 instead, since they answer in EFLAGS and not in the
// condition codes.
constexpr std::uint16_t kCodes = kC1 | StatusWord::kConditions;

// clang-format off
constexpr std::array kShapes = std::to_array<ShapeEntry>({
    {I::LoadSingle,              {"fld m32",    1, O::M32,         R::M80,         false, kC1}},
    {I::LoadDouble,              {"fld m64",    1, O::M64,         R::M80,         false, kC1}},
    {I::StoreSingle,             {"fstp m32",   1, O::M80,         R::M32,         false, kC1}},
    {I::StoreDouble,             {"fstp m64",   1, O::M80,         R::M64,         false, kC1}},
    {I::Add,                     {"fadd",       2, O::M80,         R::M80,         false, kC1}},
    {I::Subtract,                {"fsub",       2, O::M80,         R::M80,         false, kC1}},
    {I::Multiply,                {"fmul",       2, O::M80,         R::M80,         false, kC1}},
    {I::Divide,                  {"fdiv",       2, O::M80,         R::M80,         false, kC1}},
    {I::SquareRoot,              {"fsqrt",      1, O::M80,         R::M80,         false, kC1}},
    {I::ChangeSign,              {"fchs",       1, O::M80,         R::M80,         false, kC1}},
    {I::Absolute,                {"fabs",       1, O::M80,         R::M80,         false, kC1}},
    {I::PartialRemainder,        {"fprem",      2, O::M80,         R::M80,         false, kCodes}},
    {I::RepeatedRemainder,       {"fprem",      2, O::M80,         R::M80,         false, kCodes}},
    {I::RoundToInteger,          {"frndint",    1, O::M80,         R::M80,         false, kC1}},
    {I::Scale,                   {"fscale",     2, O::M80,         R::M80,         false, kC1}},
    {I::PartialTangent,          {"fptan",      1, O::M80,         R::Pair,        true,  kC2}},
    {I::PartialArctangent,       {"fpatan",     2, O::M80Reversed, R::M80,         true,  kC1}},
    {I::YLog2X,                  {"fyl2x",      2, O::M80Reversed, R::M80,         true,  kC1}},
    {I::TwoToXMinusOne,          {"f2xm1",      1, O::M80,         R::M80,         true,  kC1}},
    {I::LoadPi,                  {"fldpi",      0, O::M80,         R::M80,         false, kC1}},
    {I::LoadLog2e,               {"fldl2e",     0, O::M80,         R::M80,         false, kC1}},
    {I::LoadOne,                 {"fld1",       0, O::M80,         R::M80,         false, kC1}},
    {I::LoadZero,                {"fldz",       0, O::M80,         R::M80,         false, kC1}},
    {I::Compare,                 {"fcomi",      2, O::M80,         R::Flags,       false, kC1}},
    {I::ResetControlWord,        {"fnstcw",     0, O::M80,         R::ControlWord, false, kFlags}},
    {I::Sine,                    {"fsin",       1, O::M80,         R::M80,         true,  kC2}},
    {I::Cosine,                  {"fcos",       1, O::M80,         R::M80,         true,  kC2}},
    {I::SineCosine,              {"fsincos",    1, O::M80,         R::Pair,        true,  kC2}},
    {I::YLog2XPlusOne,           {"fyl2xp1",    2, O::M80Reversed, R::M80,         true,  kC1}},
    {I::PartialRemainderNearest, {"fprem1",     2, O::M80,         R::M80,         false, kCodes}},
    {I::Extract,                 {"fxtract",    1, O::M80,         R::Pair,        false, kC1}},
    {I::LoadInteger16,           {"fild m16",   1, O::Int16,       R::M80,         false, kC1}},
    {I::LoadInteger32,           {"fild m32",   1, O::Int32,       R::M80,         false, kC1}},
    {I::LoadInteger64,           {"fild m64",   1, O::Int64,       R::M80,         false, kC1}},
    {I::StoreInteger16,          {"fist m16",   1, O::M80,         R::Int16,       false, kC1}},
    {I::StoreInteger32,          {"fist m32",   1, O::M80,         R::Int32,       false, kC1}},
    {I::StoreInteger16Pop,       {"fistp m16",  1, O::M80,         R::Int16,       false, kC1}},
    {I::StoreInteger32Pop,       {"fistp m32",  1, O::M80,         R::Int32,       false, kC1}},
    {I::StoreInteger64Pop,       {"fistp m64",  1, O::M80,         R::Int64,       false, kC1}},
    {I::StoreTruncated16,        {"fisttp m16", 1, O::M80,         R::Int16,       false, kC1}},
    {I::StoreTruncated32,        {"fisttp m32", 1, O::M80,         R::Int32,       false, kC1}},
    {I::StoreTruncated64,        {"fisttp m64", 1, O::M80,         R::Int64,       false, kC1}},
    {I::LoadPackedDecimal,       {"fbld",       1, O::Packed,      R::M80,         false, kC1}},
    {I::StorePackedDecimal,      {"fbstp",      1, O::M80,         R::Packed,      false, kC1}},
    {I::LoadLog2Ten,             {"fldl2t",     0, O::M80,         R::M80,         false, kC1}},
    {I::LoadLog10Two,            {"fldlg2",     0, O::M80,         R::M80,         false, kC1}},
    {I::LoadLnTwo,               {"fldln2",     0, O::M80,         R::M80,         false, kC1}},
    {I::CompareStatus,           {"fcom",       2, O::M80,         R::Status,      false, kCodes}},
    {I::ComparePop,              {"fcomp",      2, O::M80,         R::Tags,        false, kCodes}},
    {I::ComparePopTwice,         {"fcompp",     2, O::M80,         R::Tags,        false, kCodes}},
    {I::CompareQuiet,            {"fucom",      2, O::M80,         R::Status,      false, kCodes}},
    {I::CompareQuietFlags,       {"fucomi",     2, O::M80,         R::Flags,       false, kC1}},
    {I::Test,                    {"ftst",       1, O::M80,         R::Status,      false, kCodes}},
    {I::Examine,                 {"fxam",       1, O::M80,         R::Status,      false, kCodes}},
    {I::Exchange,                {"fxch",       2, O::M80,         R::Pair,        false, kC1}},
    {I::Free,                    {"ffree",      2, O::M80,         R::Tags,        false, kFlags}},
    {I::StoreTagWord,            {"fnstenv",    2, O::M80,         R::TagWord,     false, kFlags}},
    {I::LoadControlWord,         {"fldcw",      1, O::ControlWord, R::ControlWord, false, kFlags}},
    {I::DivideAndWait,           {"fwait",      2, O::M80,         R::M80,         false, kC1}},
});
// clang-format on

// The table is indexed by the enumeration: each entry must stand at its own value.
constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kShapes.size(); ++i) {
    // Catches swapped rows: were Add's row at index 5, where Subtract belongs, the cast would give
    // 4 and the check would fail.
    if (static_cast<std::size_t>(kShapes[i].instruction) != i) return false;
  }
  // The loop alone would accept a table whose last rows are absent, so the size must match too.
  // kInstructionCount is taken from DivideAndWait, so an instruction added after that one is not
  // counted until the constant names the new last enumerator.
  return kShapes.size() == kInstructionCount;
}
// Stops the build when a row is out of place; ShapeOf's plain indexing depends on this.
static_assert(InEnumerationOrder());

}  // namespace

// Uses the enumerator's value as the index: StoreSingle is 2, and row 2 is "fstp m32". The index
// is not checked, so the argument must be a declared enumerator. The reference points into a
// constant table that lasts as long as the program, so callers may keep it.
const InstructionShape& ShapeOf(Instruction instruction) {
  return kShapes[static_cast<std::size_t>(instruction)].shape;
}

// Builds the name from left to right, precision before rounding: fadd with 53-bit precision,
// rounding up, gives "fadd/pc53/rc-up". The name is no unique key: PartialRemainder and
// RepeatedRemainder are both "fprem", and the exception masks in control leave no trace in it.
std::string ProbeName(Instruction instruction, std::uint16_t control) {
  std::string name = ShapeOf(instruction).mnemonic;
  // Masked first, so that rounding and exception bits cannot disturb the comparisons. The field
  // holds one value, so at most one precision suffix is added, and none for full 64-bit precision.
  const std::uint16_t precision = control & ControlWord::kPrecisionField;
  if (precision == ControlWord::kPrecision24) name += "/pc24";
  if (precision == ControlWord::kPrecision53) name += "/pc53";
  switch (control & ControlWord::kRoundingField) {
    case ControlWord::kRoundUp:
      return name + "/rc-up";
    case ControlWord::kRoundDown:
      return name + "/rc-down";
    case ControlWord::kRoundTowardZero:
      return name + "/rc-chop";
    // Rounding to nearest, the one mode left of the field's four, adds no suffix.
    default:
      break;
  }
  return name;
}

}  // namespace torvanix
