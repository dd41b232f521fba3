// Each of the 24 timed loops of the program next to the bare x87 sequence for the same
// operation on the same operands, N repetitions each. Both loops run in one benchmark, taking
// turns in every iteration, so a machine whose speed drifts slows both alike. The counters
// give nanoseconds per repetition of each ("program", "bare") and their ratio; after the run a
// table repeats the medians. The goal is a ratio of at most 1.05: the program's loop may cost
// no more than the instructions of its operation.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bare_sequences.h"
#include "bench/benchmark_table.h"

namespace torvanix {
namespace {

constexpr double kRatioGoal = 1.05;

// The seconds one call of loop takes.
template <typename Loop>
double SecondsOf(Loop loop) {
  const auto start = std::chrono::steady_clock::now();
  loop();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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

// One row of the table: the benchmark's operation and precision.
struct LoopCase {
  std::string benchmarkName;  // "square_root/Double"
  const char* operation;
  const char* precision;
};

// Registers the pair benchmark of all 24 loops, in table order, Single before Double.
std::vector<LoopCase> RegisterLoops() {
  std::vector<LoopCase> cases;
  for (int index = 0; index < 12; ++index) {
    const char* operation = kBenchmarkTable[static_cast<std::size_t>(index)].name;
    std::string name = operation;
    for (char& c : name) c = c == ' ' ? '_' : c;
    const bare::BarePair& bareLoops = bare::kBareLoops[static_cast<std::size_t>(index)];
    cases.push_back({name + "/Single", operation, "Single"});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), RunPair<Single>, index,
                                 bareLoops.single)
        ->UseManualTime();
    cases.push_back({name + "/Double", operation, "Double"});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), RunPair<Double>, index,
                                 bareLoops.dbl)
        ->UseManualTime();
  }
  return cases;
}

// The console report, keeping the counters of each benchmark's median (or of its only run,
// when it ran once) for the table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const bool only = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if ((only || median) && !run.error_occurred) {
        std::string name = run.run_name.function_name;
        medians[name] = {run.counters.at("program"), run.counters.at("bare"),
                         run.counters.at("ratio")};
      }
    }
  }

  // Prints one row per loop: operation, precision, both times per repetition, the ratio.
  void PrintTable(const std::vector<LoopCase>& cases) const {
    std::printf("\n%-16s %-9s %14s %12s %7s\n", "operation", "precision", "program ns/rep",
                "bare ns/rep", "ratio");
    double worst = 0;
    for (const LoopCase& loop : cases) {
      const auto found = medians.find(loop.benchmarkName);
      if (found == medians.end()) continue;
      const Medians& m = found->second;
      worst = m.ratio > worst ? m.ratio : worst;
      std::printf("%-16s %-9s %14.2f %12.2f %7.3f%s\n", loop.operation, loop.precision, m.program,
                  m.bare, m.ratio, m.ratio > kRatioGoal ? "  above the goal" : "");
    }
    std::printf("largest ratio %.3f (goal %.2f)\n", worst, kRatioGoal);
  }

 private:
  struct Medians {
    double program;
    double bare;
    double ratio;
  };
  std::map<std::string, Medians> medians;
};

}  // namespace
}  // namespace torvanix

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<torvanix::LoopCase> cases = torvanix::RegisterLoops();
  torvanix::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintTable(cases);
  benchmark::Shutdown();
  return 0;
}
