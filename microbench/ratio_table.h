// What the paired benchmarks share: two loops timed in turns, each benchmark's counters
// giving both sides' nanoseconds per repetition and their ratio, and the table that repeats
// the medians after the run, each row against its goal.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace torvanix {

// The seconds one call of loop takes.
template <typename Loop>
double SecondsOf(Loop loop) {
  const auto start = std::chrono::steady_clock::now();
  loop();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One row of the table: the benchmark's operation and precision, and its goal.
struct LoopCase {
  std::string benchmarkName;  // "square_root/Double"
  const char* operation;
  const char* precision;
  double goal;
};

// The names of the two sides' counters, in the table's order ("program" and "bare").
struct RatioSides {
  const char* first;
  const char* second;
};

// What the table shows at a glance: its largest ratio, and how many of its rows are above
// their goals.
struct RatioSummary {
  double largest = 0;
  int above = 0;
  std::size_t rows = 0;
};

// The console report, keeping both sides' counters and the ratio of each benchmark's median
// (or of its only run, when it ran once) for the table printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(RatioSides sides) : sides_(sides) {}

  void ReportRuns(const std::vector<Run>& reports) override {
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports) {
      const bool only = run.repetitions <= 1 && run.run_type == Run::RT_Iteration;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      // A benchmark without both sides' counters (one side timed alone) has no row.
      const bool paired = run.counters.count(sides_.first) != 0 && run.counters.count("ratio") != 0;
      if ((only || median) && paired && !run.error_occurred) {
        medians_[run.run_name.function_name] = {run.counters.at(sides_.first),
                                                run.counters.at(sides_.second),
                                                run.counters.at("ratio")};
      }
    }
  }

  // Prints one row per loop: operation, precision, both times per repetition, the ratio and
  // the goal; returns what the rows add up to.
  RatioSummary PrintTable(const std::vector<LoopCase>& cases) const {
    const std::string first = std::string(sides_.first) + " ns/rep";
    const std::string second = std::string(sides_.second) + " ns/rep";
    const int firstWidth = Width(first), secondWidth = Width(second);
    std::printf("\n%-16s %-9s %*s %*s %7s %5s\n", "operation", "precision", firstWidth,
                first.c_str(), secondWidth, second.c_str(), "ratio", "goal");
    RatioSummary summary;
    for (const LoopCase& loop : cases) {
      const auto found = medians_.find(loop.benchmarkName);
      if (found == medians_.end()) continue;
      const Medians& m = found->second;
      const bool above = m.ratio > loop.goal;
      summary.largest = m.ratio > summary.largest ? m.ratio : summary.largest;
      summary.above += above ? 1 : 0;
      ++summary.rows;
      std::printf("%-16s %-9s %*.2f %*.2f %7.3f %5.2f%s\n", loop.operation, loop.precision,
                  firstWidth, m.first, secondWidth, m.second, m.ratio, loop.goal,
                  above ? "  above the goal" : "");
    }
    return summary;
  }

 private:
  struct Medians {
    double first;
    double second;
    double ratio;
  };

  // A column as wide as its title and a space, and room for five digits and two decimals.
  static int Width(const std::string& title) {
    const int wide = static_cast<int>(title.size()) + 1;
    return wide > 11 ? wide : 11;
  }

  RatioSides sides_;
  std::map<std::string, Medians> medians_;
};

// Runs the benchmarks that registerLoops registers, with the command line's options, and
// prints their table; nothing when an argument is not the benchmark library's.
inline std::optional<RatioSummary> RunWithRatioTable(int argc, char** argv, RatioSides sides,
                                                     std::vector<LoopCase> (*registerLoops)()) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return std::nullopt;
  const std::vector<LoopCase> cases = registerLoops();
  RatioReporter reporter(sides);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const RatioSummary summary = reporter.PrintTable(cases);
  benchmark::Shutdown();
  return summary;
}

}  // namespace torvanix
