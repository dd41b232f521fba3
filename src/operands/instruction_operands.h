// Random operands for comparing two units' instructions: bit patterns of every class, and
// values in the ranges the operations pass each instruction.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "operands/random_bits.h"
#include "probes/instruction_probe.h"

namespace torvanix {

class OperandSource {
 public:
  explicit OperandSource(RandomBits random) : random_(random) {}

  std::uint64_t Bits() { return random_.Next(); }
  // Returns a number from 0 to bound - 1 (bound at most 2^32, so the bias is negligible).
  int Below(int bound) {
    return static_cast<int>(random_.Below(static_cast<std::uint64_t>(bound)));
  }

  // A significand with its integer bit set: random, or with a long run of zeros or ones at
  // its foot, so that exact results, ties and near-ties come up.
  std::uint64_t Significand();
  // Any 80-bit operand the x87 accepts: normals over the whole range and near its ends,
  // zeros, denormals, infinities and NaNs, by weight.
  ExtendedBits AnyPattern();
  // Any 80-bit encoding: AnyPattern's, and a fifth of the time one the 387 refuses (an
  // unnormal, a pseudo-infinity, a pseudo-NaN) or a pseudo-denormal.
  ExtendedBits AnyEncoding();
  // A normal value with its unbiased exponent from lowest to highest; positive unless
  // signed is set, then of either sign.
  ExtendedBits Normal(int lowest, int highest, bool withSign = false);
  // A finite Double of either sign, exactly as the unit loads it.
  ExtendedBits DoubleValue();
  // An integer from -limit to limit, exactly.
  ExtendedBits Integer(int limit);

 private:
  RandomBits random_;
};

// Draws operands for instruction as the operations use it (a remainder by 2 x Pi64, a
// tangent's argument from 0 to Pi64 / 4, ...); the instructions IEEE 754 defines get random
// patterns of every class half the time. Sets b only for a two-operand instruction.
// control is the control word the instruction runs under: the ranges that stress its
// precision or rounding are drawn as often as the rest.
void DrawOperands(Instruction instruction, std::uint16_t control, OperandSource& source,
                  ExtendedBits& a, ExtendedBits& b);

}  // namespace torvanix
