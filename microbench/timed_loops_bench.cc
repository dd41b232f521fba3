// Each of the 24 timed loops of the program next to the bare x87 sequence for the same
// operation on the same operands, N repetitions each. Time per repetition is the counter
// "rep"; after the run a table gives the median of both and their ratio, which should stay
// at or below 1.05: the loop may cost no more than its instructions.
#include <benchmark/benchmark.h>

#include <array>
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

// The operands each benchmark is measured with, in the order of BenchmarkTable(), the same
// in both precisions.
struct Operands {
  double a;
  double b;
};
constexpr std::array<Operands, 12> kOperands = {{
    {1.5, 2.5},  // addition
    {1, 3},      // subtraction
    {1.5, 2.5},  // multiplication
    {1, 4},      // division
    {2, 0},      // square root
    {1, 0},      // sine
    {1, 0},      // cosine
    {1, 0},      // tangent
    {1, 0},      // arctangent
    {1, 0},      // exponential
    {10, 0},     // natural log
    {2, 10},     // power
}};

enum class Precision { Single, Double };

// One timed loop: operation index into BenchmarkTable() and its precision.
struct LoopCase {
  int index;
  Precision precision;
};

// Reports the time per repetition as a counter next to the time per loop.
void CountRepetitions(benchmark::State& state, Integer repetitions) {
  state.counters["rep"] = benchmark::Counter(
      repetitions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Runs the program's own timed loop, which leaves its result and LoopIndex in the state.
void RunProgramLoop(benchmark::State& state, LoopCase loop) {
  const BenchmarkDefinition& definition = BenchmarkTable()[static_cast<std::size_t>(loop.index)];
  const Operands& operands = kOperands[static_cast<std::size_t>(loop.index)];
  ProgramState vars;
  vars.SingleA = static_cast<Single>(operands.a);
  vars.SingleB = static_cast<Single>(operands.b);
  vars.DoubleA = operands.a;
  vars.DoubleB = operands.b;
  const TimedLoop timedLoop =
      loop.precision == Precision::Single ? definition.singleLoop : definition.doubleLoop;
  for (auto _ : state) timedLoop(vars, definition.repetitions);
  if (vars.LoopIndex != definition.repetitions + 1) state.SkipWithError("loop count is off");
  CountRepetitions(state, definition.repetitions);
}

// The result bits of one repetition of the program's loop, for checking a bare sequence.
template <typename T>
T ProgramResult(const BenchmarkDefinition& definition, const Operands& operands) {
  ProgramState vars;
  vars.SingleA = static_cast<Single>(operands.a);
  vars.SingleB = static_cast<Single>(operands.b);
  vars.DoubleA = operands.a;
  vars.DoubleB = operands.b;
  if constexpr (std::is_same_v<T, Single>) {
    definition.singleLoop(vars, 1);
    return vars.SingleResult;
  } else {
    definition.doubleLoop(vars, 1);
    return vars.DoubleResult;
  }
}

// Runs the bare sequence with the same repetitions; it must give the program's result bits.
template <typename T>
void RunBareLoop(benchmark::State& state, int index, bare::BareLoop<T> bareLoop) {
  const BenchmarkDefinition& definition = BenchmarkTable()[static_cast<std::size_t>(index)];
  const Operands& operands = kOperands[static_cast<std::size_t>(index)];
  bare::Variables<T> vars{static_cast<T>(operands.a), static_cast<T>(operands.b), 0};
  for (auto _ : state) bareLoop(vars, definition.repetitions);
  const T expected = ProgramResult<T>(definition, operands);
  if (std::memcmp(&expected, &vars.result, sizeof(T)) != 0) {
    state.SkipWithError("the bare sequence gives other bits than the program");
  }
  CountRepetitions(state, definition.repetitions);
}

// The benchmark name of one side of a pair: "loop/square_root/Double" or "bare/...".
std::string CaseName(const char* side, LoopCase loop) {
  std::string operation = BenchmarkTable()[static_cast<std::size_t>(loop.index)].name;
  for (char& c : operation) c = c == ' ' ? '_' : c;
  return std::string(side) + "/" + operation + "/" +
         (loop.precision == Precision::Single ? "Single" : "Double");
}

// Registers the program's loop and its bare sequence for all 24 cases, in table order.
std::vector<LoopCase> RegisterLoops() {
  std::vector<LoopCase> cases;
  for (int index = 0; index < 12; ++index) {
    const bare::BarePair& bareLoops = bare::kBareLoops[static_cast<std::size_t>(index)];
    for (Precision precision : {Precision::Single, Precision::Double}) {
      const LoopCase loop{index, precision};
      cases.push_back(loop);
      benchmark::RegisterBenchmark(CaseName("loop", loop).c_str(), RunProgramLoop, loop);
      if (precision == Precision::Single) {
        benchmark::RegisterBenchmark(CaseName("bare", loop).c_str(), RunBareLoop<Single>, index,
                                     bareLoops.single);
      } else {
        benchmark::RegisterBenchmark(CaseName("bare", loop).c_str(), RunBareLoop<Double>, index,
                                     bareLoops.dbl);
      }
    }
  }
  return cases;
}

// The console report, keeping the median "rep" of each benchmark (or its only run's when
// it ran once) for the table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const bool single = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const auto rep = run.counters.find("rep");
      if ((single || median) && !run.error_occurred && rep != run.counters.end()) {
        nanosecondsPerRep[run.run_name.function_name] = rep->second.value * 1e9;
      }
    }
  }

  // Prints one row per loop: operation, precision, both times and their ratio.
  void PrintTable(const std::vector<LoopCase>& cases) const {
    std::printf("\n%-16s %-9s %14s %14s %7s\n", "operation", "precision", "program ns/rep",
                "bare ns/rep", "ratio");
    double worst = 0;
    for (const LoopCase& loop : cases) {
      const auto program = nanosecondsPerRep.find(CaseName("loop", loop));
      const auto bareSide = nanosecondsPerRep.find(CaseName("bare", loop));
      if (program == nanosecondsPerRep.end() || bareSide == nanosecondsPerRep.end()) continue;
      const double ratio = program->second / bareSide->second;
      worst = ratio > worst ? ratio : worst;
      std::printf("%-16s %-9s %14.2f %14.2f %7.3f%s\n",
                  BenchmarkTable()[static_cast<std::size_t>(loop.index)].name,
                  loop.precision == Precision::Single ? "Single" : "Double", program->second,
                  bareSide->second, ratio, ratio > kRatioGoal ? "  above the goal" : "");
    }
    std::printf("largest ratio %.3f (goal %.2f)\n", worst, kRatioGoal);
  }

 private:
  std::map<std::string, double> nanosecondsPerRep;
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
