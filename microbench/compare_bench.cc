// --compare on every core: the speed-up of `--compare 1000000` on all the machine's
// processors over one, the two runs timed in turns in each repetition ("speedup" is the
// one-thread time over the all-threads time), and the exhaustive square root and sine on all
// processors, each estimated from a sixteenth of its operands spread over every binade
// ("estimated_s") and then run whole ("measured_s"): some 80 s for both here. Other
// programs running meanwhile lower the speed-up: say how loaded the machine was beside the
// figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <thread>

#include "compare/block_runner.h"
#include "compare/exhaustive_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/compare_mode.h"
#include "ratio_table.h"

namespace torvanix {
namespace {

class NoClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return 0; }
};

// Runs the comparison of options on the x87 against the software unit, the report dropped.
void Compare(CompareOptions options) {
  const CompareUnits units{X87FloatUnit(), SoftwareFloatUnit(), X87InstructionTable(),
                           SoftInstructionTable()};
  std::ostringstream out, err;
  NoClock clock;
  UnguardedRun guard;
  RunCompareMode(out, err, units, guard, clock, options);
}

int AllThreads() {
  return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

void CompareOnAllCores(benchmark::State& state) {
  CompareOptions options;
  options.count = 1000000;
  double one = 0, all = 0;
  for (auto _ : state) {
    options.jobs = 1;
    one += SecondsOf([&] { Compare(options); });
    options.jobs = AllThreads();
    all += SecondsOf([&] { Compare(options); });
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["threads"] = AllThreads();
  state.counters["one_thread_s"] = one / runs;
  state.counters["all_threads_s"] = all / runs;
  state.counters["speedup"] = one / all;
}

// Drops the rows of a run: only its time counts.
class NoSink final : public RowSink {
 public:
  void RowDone(std::size_t, const ComparisonRow&) override {}
  void ShowProgress(const RunProgress&) override {}
};

// The sample of the exhaustive run: in each of the 512 binades of sign and exponent, a
// sixteenth of its patterns, at an offset that walks across the significands from binade to
// binade, so that the costly binades weigh in the sample as in the whole.
constexpr std::uint64_t kSampleSpans = 512;
constexpr std::uint64_t kSpanPatterns = (std::uint64_t{1} << 32) / kSampleSpans / 16;

// Runs a sixteenth of the exhaustive comparison of operation, spread over its operands.
void CompareSample(FloatOperation operation) {
  const std::uint64_t stride = (std::uint64_t{1} << 32) / kSampleSpans;
  std::vector<std::unique_ptr<RowWork>> works;
  for (std::uint64_t span = 0; span < kSampleSpans; ++span) {
    const std::uint64_t offset = (span % 16) * kSpanPatterns;
    works.push_back(ExhaustiveRow(X87FloatUnit(), SoftwareFloatUnit(), operation,
                                  {span * stride + offset, kSpanPatterns}));
  }
  UnguardedRun guard;
  NoSink sink;
  RunRows(works, guard, {AllThreads(), {}, nullptr}, sink);
}

void Exhaustive(benchmark::State& state, const char* name) {
  const FloatOperation operation = *OperationNamed(name);
  CompareOptions options;
  options.form = ComparisonForm::Exhaustive;
  options.only = name;
  options.jobs = AllThreads();
  double estimated = 0, measured = 0;
  for (auto _ : state) {
    estimated += 16 * SecondsOf([&] { CompareSample(operation); });
    measured += SecondsOf([&] { Compare(options); });
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["estimated_s"] = estimated / runs;
  state.counters["measured_s"] = measured / runs;
  state.counters["estimate_error_pct"] = 100 * (estimated - measured) / measured;
}

// Each run takes seconds: a fixed count of them, whatever the flags of `make bench` ask for.
BENCHMARK(CompareOnAllCores)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
// The whole exhaustive runs take a minute and more: one of each.
BENCHMARK_CAPTURE(Exhaustive, square_root, "square root")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(Exhaustive, sine, "sine")
    ->Iterations(1)
    ->Repetitions(1)
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
