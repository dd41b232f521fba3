// Taking operands apart and putting results together for the elementary primitives: the
// operand classes, the NaN rules, rounding an exactly known value to Extended, and rounding
// an approximation once its error bound shows which way the exact result rounds.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "fpu/soft_fixed.h"
#include "fpu/soft_wide.h"

namespace torvanix::soft {

// Finite covers normals and denormals; Invalid covers the encodings the unit refuses
// (unnormals, pseudo-infinities and pseudo-NaNs).
enum class OperandClass { Zero, Finite, Infinity, NaN, Invalid };

// An operand taken apart: a finite value is significand x 2^(exponent - 63) with bit 63 of
// significand set, denormals normalized.
struct Operand {
  OperandClass kind = OperandClass::Zero;
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};

// Returns x taken apart.
Operand SplitOperand(ExtendedBits x);

// Returns a zero, an infinity or the default NaN.
ExtendedBits MakeZero(bool negative);
ExtendedBits MakeInfinity(bool negative);
ExtendedBits MakeDefaultNaN();

// Returns the NaN result of an operation with NaN operands: the NaN quieted, of two NaNs the
// one with the larger significand, the positive one of two equal significands.
ExtendedBits PropagateNaN(ExtendedBits a);
ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b);
bool IsNaN(ExtendedBits x);

// Returns (negative ? -1 : 1) x significand x 2^(exponent - 127) rounded to nearest even,
// sticky saying that nonzero bits lie below significand: an infinity above the range, a
// denormal or zero below the normal range. Bit 127 of significand is set, except that a value
// wholly below the normal range may come unnormalized.
ExtendedBits RoundWide(bool negative, int exponent, UInt128 significand, bool sticky);

enum class Decision { Decided, TooClose };

// Rounds approximation to nearest even when its error bound keeps every rounding boundary
// (a midpoint between two neighbouring Extended values) outside the interval it allows;
// otherwise says TooClose and leaves result alone.
Decision RoundApproximation(const Approximation& approximation, ExtendedBits& result);

}  // namespace torvanix::soft
