// --compare on every core: the speed-up of `--compare 1000000` on all the machine's
// processors over one, the two runs timed in turns in each repetition ("speedup" is the
// one-thread time over the all-threads time), and the time of the exhaustive square root,
// estimated from a sixteenth of its operands on all processors. Other programs running
// meanwhile lower the speed-up: say how loaded the machine was beside the figures.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <sstream>
#include <thread>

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

void ExhaustiveSquareRoot(benchmark::State& state) {
  CompareOptions options;
  options.form = ComparisonForm::Exhaustive;
  options.only = "square root";
  options.jobs = AllThreads();
  options.shard = {1, 16};
  double seconds = 0;
  for (auto _ : state) seconds += SecondsOf([&] { Compare(options); });
  state.counters["whole_space_s"] = seconds * 16 / static_cast<double>(state.iterations());
}

// Each run takes seconds: a fixed count of them, whatever the flags of `make bench` ask for.
BENCHMARK(CompareOnAllCores)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);
BENCHMARK(ExhaustiveSquareRoot)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
