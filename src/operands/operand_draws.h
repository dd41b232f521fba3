// The ways the comparison draws one operand of a Single or Double operation, each as a bit
// pattern (a Single's in the low 32 bits) built with integer arithmetic alone: any pattern,
// values in a range of binades, subnormals, the special values, and patterns a few units
// from a value that matters (1, a multiple of Pi64 / 2, the limit of a range).
#pragma once

#include <cstdint>

#include "base/types.h"
#include "operands/random_bits.h"

namespace torvanix {

class OperandDraws {
 public:
  OperandDraws(Precision type, RandomBits& random);

  Precision type() const { return type_; }
  RandomBits& random() { return random_; }
  // The unbiased exponents of the smallest normal and of the largest finite value, and the
  // stored fraction's width.
  int MinExponent() const { return 1 - bias_; }
  int MaxExponent() const { return maxExponent_; }
  int FractionBits() const { return fractionBits_; }

  // Returns any pattern: every class comes up, NaNs, infinities, zeros and subnormals too.
  std::uint64_t AnyPattern();
  // Returns a normal value of either sign whose unbiased exponent lies from low to high,
  // both brought into the normal range, with a random significand.
  std::uint64_t InBinades(int low, int high);
  // Returns a subnormal of either sign.
  std::uint64_t Subnormal();
  // Returns one of the special values: the zeros, the infinities, the smallest subnormal,
  // the smallest normal, the largest finite value, 1 and the default NaN, each of either sign.
  std::uint64_t Special();
  // Returns pattern moved by up to 2^spreadBits units in the last place either way, kept
  // finite and of the same sign.
  std::uint64_t Near(std::uint64_t pattern, int spreadBits);
  // Returns the pattern of the integer value, which must be exact in the type.
  std::uint64_t Integer(std::int64_t value) const;
  // Returns the value of the type nearest k x Pi64 / 2 for a random k from 1 to 2^maxBits,
  // moved by a few units, of either sign.
  std::uint64_t NearMultipleOfHalfPi(int maxBits);
  // Returns y such that y x log2 x lies near limit, x being the pattern of a positive finite
  // value other than 1, moved by a few units: where the power of x to y leaves a range.
  std::uint64_t ExponentReaching(std::uint64_t x, int limit);
  // Returns pattern with its sign bit flipped.
  std::uint64_t Negated(std::uint64_t pattern) const;
  // Returns pattern with its sign bit cleared.
  std::uint64_t Positive(std::uint64_t pattern) const;

 private:
  Precision type_;
  RandomBits& random_;
  int fractionBits_;
  int bias_;
  int maxExponent_;  // the unbiased exponent of the largest finite value
  std::uint64_t signBit_;
  std::uint64_t magnitudeMask_;
  std::uint64_t infinity_;
};

}  // namespace torvanix
