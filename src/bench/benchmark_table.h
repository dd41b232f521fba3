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

// The twelve benchmarks in menu order: the simple operations, the trigonometrics, then the
// transcendentals. The sub-menus' items point at their rows.
inline constexpr std::array<BenchmarkDefinition, 12> kBenchmarkTable = {{
    {"addition", "20,000 additions", 20000, 2, TimeSingleLoop<AddSingle>, TimeDoubleLoop<AddDouble>,
     1.5, 2.5},
    {"subtraction", "20,000 subtractions", 20000, 2, TimeSingleLoop<SubtractSingle>,
     TimeDoubleLoop<SubtractDouble>, 1, 3},
    {"multiplication", "20,000 multiplications", 20000, 2, TimeSingleLoop<MultiplySingle>,
     TimeDoubleLoop<MultiplyDouble>, 1.5, 2.5},
    {"division", "20,000 divisions", 20000, 2, TimeSingleLoop<DivideSingle>,
     TimeDoubleLoop<DivideDouble>, 1, 4},
    {"square root", "20,000 square roots", 20000, 1, TimeSingleLoop<SquareRootSingle>,
     TimeDoubleLoop<SquareRootDouble>, 2, 0},
    {"sine", "5,000 sines", 5000, 1, TimeSingleLoop<SineSingle>, TimeDoubleLoop<SineDouble>, 1, 0},
    {"cosine", "5,000 cosines", 5000, 1, TimeSingleLoop<CosineSingle>, TimeDoubleLoop<CosineDouble>,
     1, 0},
    {"tangent", "5,000 tangents", 5000, 1, TimeSingleLoop<TangentSingle>,
     TimeDoubleLoop<TangentDouble>, 1, 0},
    {"arctangent", "5,000 arctangents", 5000, 1, TimeSingleLoop<ArctangentSingle>,
     TimeDoubleLoop<ArctangentDouble>, 1, 0},
    {"exponential", "5,000 Exponents", 5000, 1, TimeSingleLoop<ExponentialSingle>,
     TimeDoubleLoop<ExponentialDouble>, 1, 0},
    {"natural log", "5,000 Natural Logs", 5000, 1, TimeSingleLoop<NaturalLogSingle>,
     TimeDoubleLoop<NaturalLogDouble>, 10, 0},
    {"power", "5,000 Powers", 5000, 2, TimeSingleLoop<PowerSingle>, TimeDoubleLoop<PowerDouble>, 2,
     10},
}};

// Returns variables holding a benchmark's standard operands in both precisions.
ProgramState StandardOperandVariables(const BenchmarkDefinition& bench);

}  // namespace torvanix
