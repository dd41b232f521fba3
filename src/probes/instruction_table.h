// The x87 instructions the operations rest on, one entry each, on 80-bit values as FSTP m80
// stores them; two tables fill it: the machine's x87 and the software unit. Each entry
// starts from a reset unit, so no state passes from one call to the next.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "fpu/float_unit.h"

namespace torvanix {

struct InstructionTable {
  const char* name;  // "x87" or "software", as the reports name the unit

  // FNINIT: the unit back in its starting state, whatever a stopped instruction left.
  void (*Reset)();
  // FNINIT, then FNSTCW: the control word a reset gives.
  std::uint16_t (*ResetControlWord)();

  // FLD m32 and FLD m64: the pattern exactly as an 80-bit value.
  ExtendedBits (*LoadSingle)(std::uint32_t bits);
  ExtendedBits (*LoadDouble)(std::uint64_t bits);
  // FSTP m32 and FSTP m64: x rounded to the narrower format.
  std::uint32_t (*StoreSingle)(ExtendedBits x);
  std::uint64_t (*StoreDouble)(ExtendedBits x);

  // FADD, FSUB, FMUL, FDIV, FSQRT, each rounded once to 64 bits.
  ExtendedBits (*Add)(ExtendedBits a, ExtendedBits b);
  ExtendedBits (*Subtract)(ExtendedBits a, ExtendedBits b);
  ExtendedBits (*Multiply)(ExtendedBits a, ExtendedBits b);
  ExtendedBits (*Divide)(ExtendedBits a, ExtendedBits b);
  ExtendedBits (*SquareRoot)(ExtendedBits x);
  // FCHS and FABS: the sign bit alone changed.
  ExtendedBits (*ChangeSign)(ExtendedBits x);
  ExtendedBits (*Absolute)(ExtendedBits x);

  // One FPREM step; incomplete is C2, set when the remainder is only partial.
  ExtendedBits (*PartialRemainder)(ExtendedBits a, ExtendedBits divisor, bool& incomplete);
  // FRNDINT and FSCALE.
  ExtendedBits (*RoundToInteger)(ExtendedBits x);
  ExtendedBits (*Scale)(ExtendedBits x, ExtendedBits n);

  // The four elementary primitives: FPTAN, FPATAN (the angle of (x, y)), FYL2X, F2XM1.
  TangentPair<ExtendedBits> (*PartialTangent)(ExtendedBits t);
  ExtendedBits (*PartialArctangent)(ExtendedBits y, ExtendedBits x);
  ExtendedBits (*YLog2X)(ExtendedBits y, ExtendedBits x);
  ExtendedBits (*TwoToXMinusOne)(ExtendedBits x);

  // FLDPI, FLDL2E, FLD1, FLDZ.
  ExtendedBits (*LoadPi)();
  ExtendedBits (*LoadLog2e)();
  ExtendedBits (*LoadOne)();
  ExtendedBits (*LoadZero)();

  // FCOMI of a with b.
  ComparisonFlags (*Compare)(ExtendedBits a, ExtendedBits b);
};

#if TORVANIX_HAS_X87
// Returns the table whose entries run the machine's x87 instructions.
const InstructionTable& X87InstructionTable();
#endif

// Returns the table whose entries run the software unit, in integer arithmetic only.
const InstructionTable& SoftInstructionTable();

// Returns the table of the unit of that kind; Hardware only where kHasHardwareUnit holds.
const InstructionTable& InstructionTableOf(UnitKind kind);

}  // namespace torvanix
