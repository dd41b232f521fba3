// The random operand sets of the comparison: for each operation, any bit patterns part of
// the time and otherwise values from the ranges where its steps are hardest to get right.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "fpu/float_cases.h"
#include "operands/random_bits.h"

namespace torvanix {

// The operands of one case as bit patterns (a Single's in the low 32 bits); b is 0 for an
// operation of one operand.
struct OperandPair {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
};

// Returns one random operand set for the operation at the precision.
OperandPair DrawOperands(FloatOperation operation, Precision type, RandomBits& random);

}  // namespace torvanix
