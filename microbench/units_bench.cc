// Each of the 24 timed loops on the software unit next to the same loop on the x87, N
// repetitions each on the benchmark table's operands, and a few functions on other operands. Both
// loops run in one benchmark, taking turns in every iteration, so a machine whose speed drifts
// slows both alike. The counters give nanoseconds per repetition of each ("x87", "software") and
// their ratio; after the run a table repeats the medians. The goals: the four arithmetic operations
// and the square root at most 0.6 of the x87's repetition (which pays the reset each time), the
// functions at most 2 of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/benchmark_table.h"

namespace torvanix {
namespace {

// The first five rows of the table are the arithmetic and the root, the rest the functions.
constexpr std::size_t kArithmeticRows = 5;
constexpr double kArithmeticGoal = 0.6;
constexpr double kFunctionGoal = 2.0;

// The seconds one run of loop takes.
double SecondsOf(TimedLoop loop, ProgramState& vars, Integer repetitions) {
  const auto start = std::chrono::steady_clock::now();
  loop(vars, repetitions);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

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
    if (hardwareFirst) hardwareSeconds += SecondsOf(hardwareLoop, hardwareVars, repetitions);
    const double seconds = SecondsOf(softwareLoop, softwareVars, repetitions);
    if (!hardwareFirst) hardwareSeconds += SecondsOf(hardwareLoop, hardwareVars, repetitions);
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

// One row of the table: the benchmark's operation and precision, and its goal.
struct LoopCase {
  std::string benchmarkName;  // "square_root/Double"
  const char* operation;
  const char* precision;
  double goal;
};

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
        medians[run.run_name.function_name] = {run.counters.at("x87"), run.counters.at("software"),
                                               run.counters.at("ratio")};
      }
    }
  }

  // Prints one row per loop: operation, precision, both times per repetition, the ratio.
  void PrintTable(const std::vector<LoopCase>& cases) const {
    std::printf("\n%-16s %-9s %11s %16s %7s %5s\n", "operation", "precision", "x87 ns/rep",
                "software ns/rep", "ratio", "goal");
    int missed = 0;
    for (const LoopCase& loop : cases) {
      const auto found = medians.find(loop.benchmarkName);
      if (found == medians.end()) continue;
      const Medians& m = found->second;
      const bool above = m.ratio > loop.goal;
      missed += above ? 1 : 0;
      std::printf("%-16s %-9s %11.2f %16.2f %7.3f %5.1f%s\n", loop.operation, loop.precision,
                  m.hardware, m.software, m.ratio, loop.goal, above ? "  above the goal" : "");
    }
    std::printf("%d of %zu loops above their goal\n", missed, medians.size());
  }

 private:
  struct Medians {
    double hardware;
    double software;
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
