// Instruction tables with one entry spoilt, as a faulty or emulated unit would spoil it: the
// table of the default unit with that entry replaced.
#pragma once

#include "base/ieee.h"
#include "base/x87_constants.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"
#include "soft/soft_extended.h"

#if TORVANIX_HAS_X87
#include "x87/x87.h"
#endif

namespace torvanix::testing {

// The table the spoilt ones start from.
inline const InstructionTable& SoundTable() {
  return InstructionTableOf(kDefaultUnit);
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
inline TangentPair<ExtendedBits> TangentTo53Bits(ExtendedBits t) {
  const TangentPair<ExtendedBits> pair = SoundTable().PartialTangent(t);
  return {pair.x, RoundedTo53Bits(pair.y)};
}

// FADD that rounds to 53 bits: on the x87 with the precision control at 53 bits (control
// word 027F), as a unit whose reset left it there rounds; elsewhere by rounding again.
inline ExtendedBits AddTo53Bits(ExtendedBits a, ExtendedBits b) {
#if TORVANIX_HAS_X87
  constexpr std::uint16_t kDoublePrecision = 0x027F;  // PC = 10, else as after a reset
  x87::Reset();
  x87::LoadControlWord(kDoublePrecision);
  const x87::Extended left = x87::Load(a);
  ExtendedBits sum;
  x87::Store(x87::Add(left, x87::Load(b)), sum);
  return sum;
#else
  return RoundedTo53Bits(SoundTable().Add(a, b));
#endif
}

// FSQRT one unit above the correct root wherever that is finite and not zero.
inline ExtendedBits SquareRootOneUnitHigh(ExtendedBits x) {
  ExtendedBits root = SoundTable().SquareRoot(x);
  const int biased = root.signExponent & ExtendedFormat::kExponentMask;
  if (biased != 0 && biased != ExtendedFormat::kExponentAllOnes && ~root.significand != 0) {
    ++root.significand;
  }
  return root;
}

// FPREM whose partial steps develop one quotient bit fewer than the manuals allow, 31.
inline ExtendedBits RemainderOfShortSteps(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  return soft::PartialRemainderWithStep(a, divisor, kFewestPartialStepBits - 1, incomplete);
}

// Returns the sound table with entry replaced by spoilt.
template <typename Entry>
InstructionTable Spoilt(Entry InstructionTable::*entry, Entry spoilt) {
  InstructionTable table = SoundTable();
  table.*entry = spoilt;
  return table;
}

}  // namespace torvanix::testing
