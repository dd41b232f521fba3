// --bench's loops and its text lines, which the bare PC writes to its own report.
#include <algorithm>
#include <cassert>

#include "bench/bench_mode.h"
#include "bench/per_repetition.h"
#include "numtext/number_text.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kNanosecondsWidth = 10;

}  // namespace

// The sums and quotients stay in integers until the one rounding, so an x87 build, whose
// host arithmetic would round twice, gives the same bits as any other.
TimingSummary SummarizeTimings(std::vector<std::int64_t> elapsed, std::int64_t repetitions) {
  assert(!elapsed.empty());
  std::sort(elapsed.begin(), elapsed.end());
  const std::size_t middle = elapsed.size() / 2;
  const double median =
      elapsed.size() % 2 == 1
          ? NanosecondsPerRepetition(elapsed[middle], repetitions)
          : NanosecondsPerRepetition(elapsed[middle - 1] + elapsed[middle], 2 * repetitions);
  return {NanosecondsPerRepetition(elapsed.front(), repetitions), median};
}

void RunBenchLoops(MonotonicClock& clock, UnitKind unit, int runs, BenchObserver& observer) {
  int number = 0;
  for (const BenchmarkDefinition& bench : kBenchmarkTable) {
    for (Precision type : {Precision::Single, Precision::Double}) {
      if (!observer.GoOn()) return;
      ++number;
      ProgramState vars = StandardOperandVariables(bench);
      const TimedLoop loop = LoopOf(bench, unit, type);
      BenchMeasurement measurement{&bench, type, 0, {}};
      for (int run = 0; run < runs; ++run) {
        const std::int64_t start = clock.ReadNanoseconds();
        loop(vars, bench.repetitions);
        const std::int64_t end = clock.ReadNanoseconds();
        measurement.elapsed.push_back(end - start);
        observer.AfterRun(end, bench, type, number, run + 1);
      }
      measurement.resultBits =
          type == Precision::Single ? SingleBits(vars.SingleResult) : DoubleBits(vars.DoubleResult);
      observer.Measured(measurement);
    }
  }
}

void WriteBenchLine(TextSink& out, const BenchMeasurement& m, bool repeated) {
  out << PadRight(m.bench->name, kOperationWidth) << "  " << TypeName(m.type) << "  "
      << PadLeft(DecimalText(std::int64_t{m.bench->repetitions}), 5) << "  "
      << PadRight(ResultText(m.resultBits, m.type), kNumberTextWidth) << "  ";
  if (repeated) {
    const TimingSummary summary = SummarizeTimings(m.elapsed, m.bench->repetitions);
    out << "min " << PadLeft(NanosecondsText(summary.minimum), kNanosecondsWidth) << " ns  median "
        << PadLeft(NanosecondsText(summary.median), kNanosecondsWidth) << " ns\n";
  } else {
    const double nanoseconds = NanosecondsPerRepetition(m.elapsed.front(), m.bench->repetitions);
    out << PadLeft(NanosecondsText(nanoseconds), kNanosecondsWidth) << " ns\n";
  }
}

}  // namespace torvanix
