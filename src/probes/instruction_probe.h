// The instruction probes as data: each runs one x87 instruction on fixed operands and holds
// the result it must give, so tests and --check print and judge the same table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/ieee.h"

namespace torvanix {

// The instructions the probes run, each in one form. RepeatedRemainder is FPREM run while C2
// stays set, as the reduction runs it, at most kMostRemainderSteps times; DivideAndWait is
// FDIV followed by FWAIT, at which an unmasked exception traps.
enum class Instruction : std::uint8_t {
  LoadSingle,
  LoadDouble,
  StoreSingle,
  StoreDouble,
  Add,
  Subtract,
  Multiply,
  Divide,
  SquareRoot,
  ChangeSign,
  Absolute,
  PartialRemainder,
  RepeatedRemainder,
  RoundToInteger,
  Scale,
  PartialTangent,
  PartialArctangent,
  YLog2X,
  TwoToXMinusOne,
  LoadPi,
  LoadLog2e,
  LoadOne,
  LoadZero,
  Compare,
  ResetControlWord,
  Sine,
  Cosine,
  SineCosine,
  YLog2XPlusOne,
  PartialRemainderNearest,
  Extract,
  LoadInteger16,
  LoadInteger32,
  LoadInteger64,
  StoreInteger16,
  StoreInteger32,
  StoreInteger16Pop,
  StoreInteger32Pop,
  StoreInteger64Pop,
  StoreTruncated16,
  StoreTruncated32,
  StoreTruncated64,
  LoadPackedDecimal,
  StorePackedDecimal,
  LoadLog2Ten,
  LoadLog10Two,
  LoadLnTwo,
  CompareStatus,
  ComparePop,
  ComparePopTwice,
  CompareQuiet,
  CompareQuietFlags,
  Test,
  Examine,
  Exchange,
  Free,
  StoreTagWord,
  LoadControlWord,
  DivideAndWait,
};
inline constexpr std::size_t kInstructionCount =
    static_cast<std::size_t>(Instruction::DivideAndWait) + 1;

// Where an instruction's operands go: onto the stack (a on top, or for the instructions of
// two operands that read ST(1) as the first, FPATAN, FYL2X and FYL2XP1, b on top), or into its
// memory operand. A narrow operand rides in the low bits of an ExtendedBits' significand with
// its signExponent 0; a packed decimal fills it byte for byte.
enum class OperandForm : std::uint8_t {
  M80,          // 80-bit values on the stack
  M80Reversed,  // the same, b on top
  M32,          // FLD m32's binary32 pattern
  M64,          // FLD m64's binary64 pattern
  Int16,        // FILD's integers
  Int32,
  Int64,
  Packed,       // FBLD's 18 packed digits
  ControlWord,  // FLDCW's word
};
// What an instruction gives, besides the status word: ST(0), its memory operand (in the same
// forms), ST(1) and ST(0) together, FCOMI's EFLAGS, or the status word alone (its condition
// codes, with the tag word for the comparisons that pop).
enum class ResultForm : std::uint8_t {
  M80,
  M32,
  M64,
  Int16,
  Int32,
  Int64,
  Packed,
  Pair,    // ST(1) and ST(0): FPTAN's tan and 1, FSINCOS's sin and cos, FXTRACT's
           // exponent and significand, FXCH's exchanged operands
  Flags,   // CF, PF and ZF
  Status,  // the condition codes alone
  Tags,    // the condition codes and the tag word after
  ControlWord,
  TagWord,  // FNSTENV's tag word
};

struct InstructionShape {
  const char* mnemonic;  // lower case, as the report lines begin
  int operandCount;
  OperandForm operandForm;
  ResultForm resultForm;
  bool primitive;  // a transcendental primitive, where real units differ in the last bit
  // The status word's bits the instruction sets and a probe compares: the exception flags
  // and SF always, C1 where it is defined, C0, C2 and C3 where the instruction sets them.
  std::uint16_t status;
};

// Returns the shape of instruction.
const InstructionShape& ShapeOf(Instruction instruction);

// Returns the name a report gives instruction under control: its mnemonic, then "/pc24" or
// "/pc53" for another precision control and "/rc-up", "/rc-down" or "/rc-chop" for another
// rounding control ("fadd/pc24").
std::string ProbeName(Instruction instruction, std::uint16_t control);

// FCOMI's and FUCOMI's EFLAGS as a ProbeResult holds them.
inline constexpr std::uint8_t kFlagCarry = 0x01;   // CF: below, or unordered
inline constexpr std::uint8_t kFlagParity = 0x02;  // PF: unordered
inline constexpr std::uint8_t kFlagZero = 0x04;    // ZF: equal, or unordered

// Everything an instruction gives: its value (ST(0) or the memory operand; ST(1) for a pair),
// a pair's ST(0), or the tag word, the status word's bits its shape compares, and EFLAGS.
struct ProbeResult {
  ExtendedBits value;
  ExtendedBits second;
  std::uint16_t status = 0;
  std::uint8_t flags = 0;

  friend constexpr bool operator==(const ProbeResult&, const ProbeResult&) = default;
};

// What a result may be besides the expected, correctly rounded one: where the x87 leaves
// the last bit, or the whole result, to the maker of the unit (the judgement is in
// probes/acceptance.h).
enum class Acceptance : std::uint8_t {
  ExpectedOnly,     // an instruction that rounds exactly, or a documented special result
  EitherNeighbour,  // a primitive in its range: also either 80-bit neighbour of the result
  AnyPartialStep,   // a partial FPREM step: the remainder of a step of 32 to 63 quotient bits
  AnyResult,        // a primitive beyond the range the manuals define: anything that finishes
  Trap,             // an unmasked exception: SIGFPE at the waiting instruction
  EitherNanSign,    // two NaNs apart in the sign alone, neither named the result: either one
};

// The stack a probe starts from, when not its operands alone: depth registers in use, the
// operands on top and 1.0 below them (a full stack for a push that overflows, fewer registers
// than operands for a read of an empty one).
inline constexpr std::uint8_t kOperandsOnly = 0xFF;

// One probe: the instruction, the control word it runs under, its operands and stack, the
// correctly rounded result it should give and what else it accepts.
struct InstructionProbe {
  Instruction instruction;
  std::uint16_t control;
  std::uint8_t depth;
  ExtendedBits a;
  ExtendedBits b;
  ProbeResult expected;
  Acceptance accepts;
  const char* note;  // what the probe is there for
};

// Returns every probe, grouped by instruction (probe_table.cc, generated by
// tools/instruction_probes.py).
std::span<const InstructionProbe> InstructionProbes();

}  // namespace torvanix
