// The edge cases of the floating-point operations as data: operands and expected results as
// bit patterns, so tests and the command-line check print and compare the same table.
#pragma once

#include <cstdint>
#include <span>

#include "base/types.h"
#include "fpu/float_unit.h"

namespace torvanix {

enum class FloatOperation {
  Add,
  Subtract,
  Multiply,
  Divide,
  Power,
  SquareRoot,
  Exponential,
  NaturalLog,
  Sine,
  Cosine,
  Tangent,
  Arctangent,
};

// One case. A Single pattern sits in the low 32 bits; b is 0 for a one-operand operation.
struct FloatCase {
  const char* name;
  FloatOperation operation;
  Precision type;
  std::uint64_t a;
  std::uint64_t b;
  std::uint64_t expected;
};

// Returns every edge case, grouped by operation.
std::span<const FloatCase> FloatEdgeCases();

// Returns true for the operations that take a second operand.
bool TakesTwoOperands(FloatOperation operation);

// Returns the bit pattern that unit computes for the case's operation, type and operands.
std::uint64_t EvaluateFloatCase(const FloatUnit& unit, const FloatCase& floatCase);

}  // namespace torvanix
