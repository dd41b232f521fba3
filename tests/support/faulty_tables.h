// Instruction tables with entries spoilt, as a faulty or emulated unit would spoil them: the
// table of the default unit with those entries replaced.
#pragma once

#include <cstddef>
#include <utility>

#include "base/ieee.h"
#include "base/x87_constants.h"
#include "base/x87_frame.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"
#include "soft/soft_extended.h"
#include "soft/soft_machine.h"
#include "support/illegal_instruction.h"

namespace torvanix::testing {

// The table the spoilt ones start from.
inline const InstructionTable& SoundTable() {
  return InstructionTableOf(kDefaultUnit);
}

// Runs instruction on frame as the sound table does.
inline void RunSoundly(Instruction instruction, X87Frame& frame) {
  SoundTable().EntryOf(instruction)(frame);
}

// Returns the significand rounded to 53 bits, ties to even, as a 64-bit significand again;
// a carry out of the top moves into the exponent.
inline ExtendedBits RoundedTo53Bits(ExtendedBits x) {
  if ((x.signExponent & ExtendedFormat::kExponentMask) == ExtendedFormat::kExponentAllOnes) {
    return x;
  }
  std::uint64_t kept = ShiftRightRoundingToEven(x.significand, 11);
  if (kept >> 53) {
    kept >>= 1;
    ++x.signExponent;
  }
  x.significand = kept << 11;
  return x;
}

// FPTAN whose tangent keeps only 53 bits.
inline void TangentTo53Bits(X87Frame& frame) {
  RunSoundly(Instruction::PartialTangent, frame);
  frame.stack[1] = RoundedTo53Bits(frame.stack[1]);
}

// FSIN through a Double, as an emulator that computes it with the host's sine rounds it.
inline void SineTo53Bits(X87Frame& frame) {
  RunSoundly(Instruction::Sine, frame);
  frame.stack[0] = RoundedTo53Bits(frame.stack[0]);
}

// An instruction run with its precision control held at 53 bits, as a unit whose reset left
// it there rounds.
template <Instruction kInstruction>
void At53Bits(X87Frame& frame) {
  frame.control = (frame.control & ~ControlWord::kPrecisionField) | ControlWord::kPrecision53;
  RunSoundly(kInstruction, frame);
}

// An instruction run with its precision control held at 64 bits, whatever the control word
// says, as a unit that ignores precision control rounds.
template <Instruction kInstruction>
void IgnoringPrecision(X87Frame& frame) {
  const std::uint16_t control = frame.control;
  frame.control |= ControlWord::kPrecision64;
  RunSoundly(kInstruction, frame);
  frame.control = control;
}

// FSQRT one unit above the correct root wherever that is finite and not zero.
inline void SquareRootOneUnitHigh(X87Frame& frame) {
  RunSoundly(Instruction::SquareRoot, frame);
  ExtendedBits& root = frame.stack[0];
  const int biased = root.signExponent & ExtendedFormat::kExponentMask;
  if (biased != 0 && biased != ExtendedFormat::kExponentAllOnes && ~root.significand != 0) {
    ++root.significand;
  }
}

// FPREM whose partial steps develop stepBits quotient bits: the software unit's step, its
// partial remainders replaced.
template <int kStepBits>
void RemainderOfSteps(X87Frame& frame) {
  const ExtendedBits a = frame.stack[0], divisor = frame.stack[1];
  soft::RunPartialRemainder(frame);
  if ((frame.status & StatusWord::kCondition2) == 0) return;
  bool incomplete = false;
  frame.stack[0] = soft::PartialRemainderWithStep(a, divisor, kStepBits, incomplete);
}
// One quotient bit fewer than the manuals allow, 31, and the most they allow, 63.
inline void RemainderOfShortSteps(X87Frame& frame) {
  RemainderOfSteps<kFewestPartialStepBits - 1>(frame);
}
inline void RemainderOfLongSteps(X87Frame& frame) {
  RemainderOfSteps<kMostPartialStepBits>(frame);
}

// FBSTP refused, as Valgrind refuses it.
[[noreturn]] inline void StorePackedDecimalThatIsIllegal(X87Frame&) {
  ExecuteIllegalInstruction();
}

// An instruction run soundly but whose exception flags are never set: FWAIT then never traps.
template <Instruction kInstruction>
void WithoutFlags(X87Frame& frame) {
  const std::uint16_t before = frame.status;
  RunSoundly(kInstruction == Instruction::DivideAndWait ? Instruction::Divide : kInstruction,
             frame);
  constexpr std::uint16_t kFlags = StatusWord::kExceptions | StatusWord::kStackFault |
                                   StatusWord::kErrorSummary | StatusWord::kBusy;
  frame.status = static_cast<std::uint16_t>((frame.status & ~kFlags) | (before & kFlags));
}

// An instruction run soundly, its status word then changed as adjust changes it.
template <Instruction kInstruction, void (*kAdjust)(X87Frame&)>
void RunThenAdjust(X87Frame& frame) {
  RunSoundly(kInstruction, frame);
  kAdjust(frame);
}

// C1 never the round-up indicator: cleared wherever the result is inexact, as QEMU leaves it.
inline void WithoutRoundUpBit(X87Frame& frame) {
  if (frame.status & StatusWord::kPrecision) frame.status &= ~StatusWord::kCondition1;
}

// DE never raised, as an emulator that takes a denormal operand for any other leaves it.
inline void WithoutDenormalFlag(X87Frame& frame) {
  frame.status &= ~StatusWord::kDenormal;
}

// A NaN result with the payload a Double keeps, its low 11 bits cut, as FSIN and FCOS through
// the host's Double give it.
inline void NaNCutTo53Bits(X87Frame& frame) {
  ExtendedBits& result = frame.stack[0];
  if (soft::Classify(result) == soft::ExtendedClass::NaN)
    result.significand &= ~std::uint64_t{0x7FF};
}

// FSCALE of two NaNs taking the second, ST(1), quiet, whatever their significands.
inline void ScaleTakingTheSecondNaN(X87Frame& frame) {
  const ExtendedBits n = frame.stack[1];
  const bool bothNaNs = soft::Classify(frame.stack[0]) == soft::ExtendedClass::NaN &&
                        soft::Classify(n) == soft::ExtendedClass::NaN;
  RunSoundly(Instruction::Scale, frame);
  if (bothNaNs) frame.stack[0] = {n.significand | ExtendedFormat::kQuietBit, n.signExponent};
}

// Returns the sound table with every entry run through RunThenAdjust<instruction, kAdjust>
// (where FWAIT traps, it traps before the change).
template <void (*kAdjust)(X87Frame&), std::size_t... kIndex>
InstructionTable AdjustedTable(const char* name, std::index_sequence<kIndex...>) {
  InstructionTable table = SoundTable();
  table.name = name;
  ((table.entries[kIndex] = RunThenAdjust<static_cast<Instruction>(kIndex), kAdjust>), ...);
  return table;
}
inline InstructionTable NeverRoundingUp() {
  return AdjustedTable<WithoutRoundUpBit>("no C1 round-up bit",
                                          std::make_index_sequence<kInstructionCount>());
}
inline InstructionTable NeverRaisingDenormal() {
  return AdjustedTable<WithoutDenormalFlag>("no DE", std::make_index_sequence<kInstructionCount>());
}

// Returns the sound table with FSIN and FCOS cutting a NaN's payload to a Double's.
inline InstructionTable CuttingNaNPayloads() {
  InstructionTable table = SoundTable();
  table.name = "NaN payloads cut";
  table.entries[static_cast<std::size_t>(Instruction::Sine)] =
      RunThenAdjust<Instruction::Sine, NaNCutTo53Bits>;
  table.entries[static_cast<std::size_t>(Instruction::Cosine)] =
      RunThenAdjust<Instruction::Cosine, NaNCutTo53Bits>;
  return table;
}

// Returns the sound table with the entry of instruction replaced by spoilt.
inline InstructionTable Spoilt(Instruction instruction, InstructionEntry spoilt) {
  InstructionTable table = SoundTable();
  table.entries[static_cast<std::size_t>(instruction)] = spoilt;
  return table;
}

// Returns the sound table with FADD, FSUB, FMUL, FDIV and FSQRT deaf to precision control.
inline InstructionTable IgnoringPrecisionControl() {
  InstructionTable table = SoundTable();
  table.name = "no precision control";
  auto set = [&](Instruction instruction, InstructionEntry entry) {
    table.entries[static_cast<std::size_t>(instruction)] = entry;
  };
  set(Instruction::Add, IgnoringPrecision<Instruction::Add>);
  set(Instruction::Subtract, IgnoringPrecision<Instruction::Subtract>);
  set(Instruction::Multiply, IgnoringPrecision<Instruction::Multiply>);
  set(Instruction::Divide, IgnoringPrecision<Instruction::Divide>);
  set(Instruction::SquareRoot, IgnoringPrecision<Instruction::SquareRoot>);
  return table;
}

// Returns the sound table with no instruction setting an exception flag.
template <std::size_t... kIndex>
InstructionTable WithoutFlagsTable(std::index_sequence<kIndex...>) {
  InstructionTable table = SoundTable();
  table.name = "no flags";
  ((table.entries[kIndex] = WithoutFlags<static_cast<Instruction>(kIndex)>), ...);
  return table;
}
inline InstructionTable NeverSettingAFlag() {
  return WithoutFlagsTable(std::make_index_sequence<kInstructionCount>());
}

}  // namespace torvanix::testing
