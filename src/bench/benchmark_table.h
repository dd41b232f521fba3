// The twelve benchmarks as data: heading, repetitions, operand count and their two loops.
#pragma once

#include <array>

#include "bench/timed_loops.h"

namespace torvanix {

struct BenchmarkDefinition {
  const char* name;     // the operation, for reports outside the screen
  const char* heading;  // the screen's first row
  Integer repetitions;
  int operandCount;  // 1 or 2
  TimedLoop singleLoop;
  TimedLoop doubleLoop;
  // The operands of measurements without a screen (the values the screens are tested
  // with); each is exact in both types, and the second is unused by one-operand loops.
  Double standardFirst;
  Double standardSecond;
};

// Returns the twelve benchmarks in menu order: the simple operations, the
// trigonometrics, then the transcendentals.
const std::array<BenchmarkDefinition, 12>& BenchmarkTable();

// Returns variables holding a benchmark's standard operands in both precisions.
ProgramState StandardOperandVariables(const BenchmarkDefinition& bench);

// Indexes into BenchmarkTable(), in menu order.
enum class BenchmarkId {
  Addition,
  Subtraction,
  Multiplication,
  Division,
  SquareRoot,
  Sine,
  Cosine,
  Tangent,
  Arctangent,
  Exponential,
  NaturalLog,
  Power
};

}  // namespace torvanix
