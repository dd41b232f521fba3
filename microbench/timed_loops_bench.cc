// Each of the 24 timed loops of the program next to the bare x87 sequence for the same
// operation on the same operands, N repetitions each. Both loops run in one benchmark, taking
// turns in every iteration, so a machine whose speed drifts slows both alike. The counters
// give nanoseconds per repetition of each ("program", "bare") and their ratio; after the run a
// table repeats the medians. The goal is a ratio of at most 1.05: the program's loop may cost
// no more than the instructions of its operation.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bare_sequences.h"
#include "bench/benchmark_table.h"
#include "ratio_table.h"

namespace torvanix {
namespace {

constexpr double kRatioGoal = 1.05;

// Times the program's loop (the benchmark's own time) and the bare loop in turns, the order
// swapped every iteration; then checks the loop count and that both left the same bits.
template <typename T>
void RunPair(benchmark::State& state, int index, bare::BareLoop<T> bareLoop) {
  const BenchmarkDefinition& definition = kBenchmarkTable[static_cast<std::size_t>(index)];
  const Integer repetitions = definition.repetitions;
  constexpr bool kSingle = std::is_same_v<T, Single>;
  const TimedLoop timedLoop =
      LoopOf(definition, UnitKind::Hardware, kSingle ? Precision::Single : Precision::Double);
  ProgramState vars = StandardOperandVariables(definition);
  bare::Variables<T> bareVars{static_cast<T>(definition.standardFirst),
                              static_cast<T>(definition.standardSecond), 0};
  double programSeconds = 0;
  double bareSeconds = 0;
  bool bareFirst = false;
  for (auto _ : state) {
    if (bareFirst) bareSeconds += SecondsOf([&] { bareLoop(bareVars, repetitions); });
    const double seconds = SecondsOf([&] { timedLoop(vars, repetitions); });
    if (!bareFirst) bareSeconds += SecondsOf([&] { bareLoop(bareVars, repetitions); });
    programSeconds += seconds;
    state.SetIterationTime(seconds);
    bareFirst = !bareFirst;
  }
  T programResult;
  if constexpr (kSingle) {
    programResult = vars.SingleResult;
  } else {
    programResult = vars.DoubleResult;
  }
  if (vars.LoopIndex != repetitions + 1) state.SkipWithError("the loop count is off");
  if (std::memcmp(&programResult, &bareVars.result, sizeof(T)) != 0) {
    state.SkipWithError("the bare sequence gives other bits than the program");
  }
  const double reps = static_cast<double>(state.iterations()) * repetitions;
  state.counters["program"] = programSeconds / reps * 1e9;
  state.counters["bare"] = bareSeconds / reps * 1e9;
  state.counters["ratio"] = programSeconds / bareSeconds;
}

// Registers the pair benchmark of all 24 loops, in table order, Single before Double.
std::vector<LoopCase> RegisterLoops() {
  std::vector<LoopCase> cases;
  for (int index = 0; index < 12; ++index) {
    const char* operation = kBenchmarkTable[static_cast<std::size_t>(index)].name;
    std::string name = operation;
    for (char& c : name) c = c == ' ' ? '_' : c;
    const bare::BarePair& bareLoops = bare::kBareLoops[static_cast<std::size_t>(index)];
    cases.push_back({name + "/Single", operation, "Single", kRatioGoal});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), RunPair<Single>, index,
                                 bareLoops.single)
        ->UseManualTime();
    cases.push_back({name + "/Double", operation, "Double", kRatioGoal});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), RunPair<Double>, index,
                                 bareLoops.dbl)
        ->UseManualTime();
  }
  return cases;
}

}  // namespace
}  // namespace torvanix

int main(int argc, char** argv) {
  const auto summary =
      torvanix::RunWithRatioTable(argc, argv, {"program", "bare"}, torvanix::RegisterLoops);
  if (!summary) return 1;
  std::printf("largest ratio %.3f (goal %.2f)\n", summary->largest, torvanix::kRatioGoal);
  return 0;
}
