// The x87's control and status words, bit by bit, as FLDCW reads the one and FNSTSW stores the
// other: the vocabulary both units and the probes share when an instruction runs under a
// control word other than the reset one and reports what it raised.
#pragma once

#include <cstdint>

namespace torvanix {

// The control word. Bits 0 to 5 mask the six exceptions (set: masked), bits 8 and 9 choose
// the precision of FADD, FSUB, FMUL, FDIV and FSQRT, bits 10 and 11 the rounding of every
// instruction that rounds. Bit 6 always reads as 1, bits 7, 13, 14 and 15 as 0; bit 12 (the
// 287's infinity control) is kept but means nothing since the 387.
struct ControlWord {
  static constexpr std::uint16_t kReset = 0x037F;           // FNINIT: 64 bits, nearest, all masked
  static constexpr std::uint16_t kExceptionMasks = 0x003F;  // IM DM ZM OM UM PM
  static constexpr std::uint16_t kReadsAsOne = 0x0040;      // bit 6
  static constexpr std::uint16_t kKept = 0x1F3F;            // the bits FLDCW keeps as given
  static constexpr std::uint16_t kPrecisionField = 0x0300;  // PC: 00 24 bits, 10 53, 11 64
  static constexpr std::uint16_t kPrecision24 = 0x0000;
  static constexpr std::uint16_t kPrecision53 = 0x0200;
  static constexpr std::uint16_t kPrecision64 = 0x0300;
  static constexpr std::uint16_t kRoundingField = 0x0C00;  // RC
  static constexpr std::uint16_t kRoundNearest = 0x0000;   // to nearest, ties to even
  static constexpr std::uint16_t kRoundDown = 0x0400;      // towards -inf
  static constexpr std::uint16_t kRoundUp = 0x0800;        // towards +inf
  static constexpr std::uint16_t kRoundTowardZero = 0x0C00;
};

// The status word. The six exception flags sit at the bits of their masks; ES is set while an
// unmasked one is raised, and the next waiting instruction then traps.
struct StatusWord {
  static constexpr std::uint16_t kInvalid = 0x0001;          // IE
  static constexpr std::uint16_t kDenormal = 0x0002;         // DE: a denormal operand
  static constexpr std::uint16_t kZeroDivide = 0x0004;       // ZE
  static constexpr std::uint16_t kOverflow = 0x0008;         // OE
  static constexpr std::uint16_t kUnderflow = 0x0010;        // UE: tiny and inexact, masked
  static constexpr std::uint16_t kPrecision = 0x0020;        // PE: inexact
  static constexpr std::uint16_t kExceptions = 0x003F;       // the six above
  static constexpr std::uint16_t kStackFault = 0x0040;       // SF, with IE
  static constexpr std::uint16_t kErrorSummary = 0x0080;     // ES
  static constexpr std::uint16_t kCondition0 = 0x0100;       // C0
  static constexpr std::uint16_t kCondition1 = 0x0200;       // C1: rounded up, or stack overflow
  static constexpr std::uint16_t kCondition2 = 0x0400;       // C2: incomplete, or out of range
  static constexpr std::uint16_t kTopField = 0x3800;         // TOP, the register ST(0) is in
  static constexpr std::uint16_t kCondition3 = 0x4000;       // C3
  static constexpr std::uint16_t kBusy = 0x8000;             // B, a copy of ES
  static constexpr std::uint16_t kConditions = 0x4700;       // C0 to C3
  static constexpr int kTopShift = 11;
};

}  // namespace torvanix
