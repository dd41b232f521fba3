// The twelve benchmarks as data: heading, repetitions, operand count and the operation whose
// loops they time (timed_loops.h holds each unit's).
#pragma once

#include <array>

#include "bench/timed_loops.h"
#include "fpu/float_unit.h"

namespace torvanix {

// What each benchmark times, one per row of the table below, in its order.
enum class BenchOperation {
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
  Power,
};

struct BenchmarkDefinition {
  const char* name;     // the operation, for reports outside the screen
  const char* heading;  // the screen's first row
  Integer repetitions;
  int operandCount;  // 1 or 2
  BenchOperation operation;
  // The operands of measurements without a screen (the values the screens are tested
  // with); each is exact in both types, and the second is unused by one-operand loops.
  Double standardFirst;
  Double standardSecond;
};

// The twelve benchmarks in menu order: the simple operations, the trigonometrics, then the
// transcendentals. The sub-menus' items point at their rows.
inline constexpr std::array<BenchmarkDefinition, 12> kBenchmarkTable = {{
    {"addition", "20,000 additions", 20000, 2, BenchOperation::Addition, 1.5, 2.5},
    {"subtraction", "20,000 subtractions", 20000, 2, BenchOperation::Subtraction, 1, 3},
    {"multiplication", "20,000 multiplications", 20000, 2, BenchOperation::Multiplication, 1.5,
     2.5},
    {"division", "20,000 divisions", 20000, 2, BenchOperation::Division, 1, 4},
    {"square root", "20,000 square roots", 20000, 1, BenchOperation::SquareRoot, 2, 0},
    {"sine", "5,000 sines", 5000, 1, BenchOperation::Sine, 1, 0},
    {"cosine", "5,000 cosines", 5000, 1, BenchOperation::Cosine, 1, 0},
    {"tangent", "5,000 tangents", 5000, 1, BenchOperation::Tangent, 1, 0},
    {"arctangent", "5,000 arctangents", 5000, 1, BenchOperation::Arctangent, 1, 0},
    {"exponential", "5,000 Exponents", 5000, 1, BenchOperation::Exponential, 1, 0},
    {"natural log", "5,000 Natural Logs", 5000, 1, BenchOperation::NaturalLog, 10, 0},
    {"power", "5,000 Powers", 5000, 2, BenchOperation::Power, 2, 10},
}};

// Each row's operation is its place in the table, which the units' loop tables follow.
static_assert([] {
  for (std::size_t row = 0; row < kBenchmarkTable.size(); ++row) {
    if (static_cast<std::size_t>(kBenchmarkTable[row].operation) != row) return false;
  }
  return true;
}());

// Returns the benchmark's loop on the unit of that kind at that precision; the hardware's
// only where kHasHardwareUnit holds.
TimedLoop LoopOf(const BenchmarkDefinition& bench, UnitKind unit, Precision precision);

// Returns variables holding a benchmark's standard operands in both precisions.
ProgramState StandardOperandVariables(const BenchmarkDefinition& bench);

}  // namespace torvanix
