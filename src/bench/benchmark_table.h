// The twelve benchmarks as data: heading, repetitions, operand count and their loops on
// each unit.
#pragma once

#include <array>

#include "bench/timed_loops.h"
#include "fpu/float_unit.h"

namespace torvanix {

// A benchmark's two loops on one unit.
struct UnitLoops {
  TimedLoop single;
  TimedLoop dbl;
};

struct BenchmarkDefinition {
  const char* name;     // the operation, for reports outside the screen
  const char* heading;  // the screen's first row
  Integer repetitions;
  int operandCount;    // 1 or 2
  UnitLoops hardware;  // both null where the build has no x87
  UnitLoops software;
  // The operands of measurements without a screen (the values the screens are tested
  // with); each is exact in both types, and the second is unused by one-operand loops.
  Double standardFirst;
  Double standardSecond;
};

// The loops of one operation on both units, from its Single and its Double sequence.
#if TORVANIX_HAS_X87
#define TORVANIX_HARDWARE_LOOPS(single, dbl)                      \
  UnitLoops {                                                     \
    TimeSingleLoop<single<X87Unit>>, TimeDoubleLoop<dbl<X87Unit>> \
  }
#else
#define TORVANIX_HARDWARE_LOOPS(single, dbl) \
  UnitLoops {                                \
    nullptr, nullptr                         \
  }
#endif
#define TORVANIX_LOOPS(single, dbl)                                         \
  TORVANIX_HARDWARE_LOOPS(single, dbl), UnitLoops {                         \
    TimeSingleLoop<single<SoftwareUnit>>, TimeDoubleLoop<dbl<SoftwareUnit>> \
  }

// The twelve benchmarks in menu order: the simple operations, the trigonometrics, then the
// transcendentals. The sub-menus' items point at their rows.
inline constexpr std::array<BenchmarkDefinition, 12> kBenchmarkTable = {{
    {"addition", "20,000 additions", 20000, 2, TORVANIX_LOOPS(AddSingle, AddDouble), 1.5, 2.5},
    {"subtraction", "20,000 subtractions", 20000, 2, TORVANIX_LOOPS(SubtractSingle, SubtractDouble),
     1, 3},
    {"multiplication", "20,000 multiplications", 20000, 2,
     TORVANIX_LOOPS(MultiplySingle, MultiplyDouble), 1.5, 2.5},
    {"division", "20,000 divisions", 20000, 2, TORVANIX_LOOPS(DivideSingle, DivideDouble), 1, 4},
    {"square root", "20,000 square roots", 20000, 1,
     TORVANIX_LOOPS(SquareRootSingle, SquareRootDouble), 2, 0},
    {"sine", "5,000 sines", 5000, 1, TORVANIX_LOOPS(SineSingle, SineDouble), 1, 0},
    {"cosine", "5,000 cosines", 5000, 1, TORVANIX_LOOPS(CosineSingle, CosineDouble), 1, 0},
    {"tangent", "5,000 tangents", 5000, 1, TORVANIX_LOOPS(TangentSingle, TangentDouble), 1, 0},
    {"arctangent", "5,000 arctangents", 5000, 1, TORVANIX_LOOPS(ArctangentSingle, ArctangentDouble),
     1, 0},
    {"exponential", "5,000 Exponents", 5000, 1,
     TORVANIX_LOOPS(ExponentialSingle, ExponentialDouble), 1, 0},
    {"natural log", "5,000 Natural Logs", 5000, 1,
     TORVANIX_LOOPS(NaturalLogSingle, NaturalLogDouble), 10, 0},
    {"power", "5,000 Powers", 5000, 2, TORVANIX_LOOPS(PowerSingle, PowerDouble), 2, 10},
}};

#undef TORVANIX_LOOPS
#undef TORVANIX_HARDWARE_LOOPS

// Returns the benchmark's loop on the unit of that kind at that precision; the hardware's
// only where kHasHardwareUnit holds.
TimedLoop LoopOf(const BenchmarkDefinition& bench, UnitKind unit, Precision precision);

// Returns variables holding a benchmark's standard operands in both precisions.
ProgramState StandardOperandVariables(const BenchmarkDefinition& bench);

}  // namespace torvanix
