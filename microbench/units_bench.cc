// Each of the 24 timed loops on the software unit next to the same loop on the x87, N
// repetitions each on the benchmark table's operands, and a few functions on other operands. Both
// loops run in one benchmark, taking turns in every iteration, so a machine whose speed drifts
// slows both alike. The counters give nanoseconds per repetition of each ("x87", "software") and
// their ratio; after the run a table repeats the medians. The goals: the four arithmetic operations
// and the square root at most 0.6 of the x87's repetition (which pays the reset each time), the
// functions at most 2 of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/benchmark_table.h"
#include "ratio_table.h"

namespace torvanix {
namespace {

// The first five rows of the table are the arithmetic and the root, the rest the functions.
constexpr std::size_t kArithmeticRows = 5;
constexpr double kArithmeticGoal = 0.6;
constexpr double kFunctionGoal = 2.0;

// Operands of some functions besides the table's, where those skip a primitive (the
// arctangent of 1 is Pi64 / 4, 2 to the 10 needs no F2XM1) or keep the reduction short;
// each is exact in both types.
struct OtherOperands {
  std::size_t index;  // the benchmark's row
  const char* label;
  Double first;
  Double second;
};
constexpr OtherOperands kOtherOperands[] = {
    {5, "sine 1E6", 1e6, 0},
    {8, "arctangent 0.5", 0.5, 0},
    {11, "power 3, 2.5", 3, 2.5},
};

// Times the software loop (the benchmark's own time) and the x87 loop in turns, the order
// swapped every iteration; then checks that both left the same bits.
void RunPair(benchmark::State& state, std::size_t index, Precision precision,
             const OtherOperands* other) {
  BenchmarkDefinition definition = kBenchmarkTable[index];
  if (other != nullptr) {
    definition.standardFirst = other->first;
    definition.standardSecond = other->second;
  }
  const Integer repetitions = definition.repetitions;
  const TimedLoop hardwareLoop = LoopOf(definition, UnitKind::Hardware, precision);
  const TimedLoop softwareLoop = LoopOf(definition, UnitKind::Software, precision);
  ProgramState hardwareVars = StandardOperandVariables(definition);
  ProgramState softwareVars = StandardOperandVariables(definition);
  double hardwareSeconds = 0;
  double softwareSeconds = 0;
  bool hardwareFirst = false;
  for (auto _ : state) {
    const auto hardware = [&] { hardwareLoop(hardwareVars, repetitions); };
    if (hardwareFirst) hardwareSeconds += SecondsOf(hardware);
    const double seconds = SecondsOf([&] { softwareLoop(softwareVars, repetitions); });
    if (!hardwareFirst) hardwareSeconds += SecondsOf(hardware);
    softwareSeconds += seconds;
    state.SetIterationTime(seconds);
    hardwareFirst = !hardwareFirst;
  }
  const bool single = precision == Precision::Single;
  const bool same =
      single ? SingleBits(hardwareVars.SingleResult) == SingleBits(softwareVars.SingleResult)
             : DoubleBits(hardwareVars.DoubleResult) == DoubleBits(softwareVars.DoubleResult);
  if (!same) state.SkipWithError("the two units give other bits");
  const double reps = static_cast<double>(state.iterations()) * repetitions;
  state.counters["x87"] = hardwareSeconds / reps * 1e9;
  state.counters["software"] = softwareSeconds / reps * 1e9;
  state.counters["ratio"] = softwareSeconds / hardwareSeconds;
}

// Registers the pair benchmark of one loop at both precisions, Single before Double.
void RegisterLoop(std::vector<LoopCase>& cases, std::size_t index, const char* label,
                  const OtherOperands* other) {
  const double goal = index < kArithmeticRows ? kArithmeticGoal : kFunctionGoal;
  std::string name = label;
  for (char& c : name) c = c == ' ' || c == ',' ? '_' : c;
  for (Precision precision : {Precision::Single, Precision::Double}) {
    const char* precisionName = precision == Precision::Single ? "Single" : "Double";
    cases.push_back({name + "/" + precisionName, label, precisionName, goal});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), RunPair, index, precision,
                                 other)
        ->UseManualTime();
  }
}

// Registers all 24 loops in table order, then the loops on the other operands.
std::vector<LoopCase> RegisterLoops() {
  std::vector<LoopCase> cases;
  cases.reserve(2 * (kBenchmarkTable.size() + std::size(kOtherOperands)));
  for (std::size_t index = 0; index < kBenchmarkTable.size(); ++index) {
    RegisterLoop(cases, index, kBenchmarkTable[index].name, nullptr);
  }
  for (const OtherOperands& other : kOtherOperands) {
    RegisterLoop(cases, other.index, other.label, &other);
  }
  return cases;
}

}  // namespace
}  // namespace torvanix

int main(int argc, char** argv) {
  const auto summary =
      torvanix::RunWithRatioTable(argc, argv, {"x87", "software"}, torvanix::RegisterLoops);
  if (!summary) return 1;
  std::printf("%d of %zu loops above their goal\n", summary->above, summary->rows);
  return 0;
}
