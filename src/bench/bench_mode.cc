#include "bench/bench_mode.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "bench/benchmark_table.h"
#include "numtext/number_text.h"
#include "numtext/report_text.h"

namespace torvanix {

namespace {

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kNanosecondsWidth = 10;

// One loop's result and its time per repetition in every run.
struct Measurement {
  const BenchmarkDefinition* bench;
  Precision type;
  std::uint64_t resultBits = 0;
  std::vector<double> nanoseconds;
};

// Times runs of one loop, reading the clock just before and just after each run.
Measurement MeasureLoop(MonotonicClock& clock, const BenchmarkDefinition& bench, UnitKind unit,
                        Precision type, int runs) {
  ProgramState vars = StandardOperandVariables(bench);
  const TimedLoop loop = LoopOf(bench, unit, type);
  Measurement measurement{&bench, type, 0, {}};
  for (int run = 0; run < runs; ++run) {
    const std::int64_t start = clock.ReadNanoseconds();
    loop(vars, bench.repetitions);
    const std::int64_t end = clock.ReadNanoseconds();
    measurement.nanoseconds.push_back(static_cast<double>(end - start) / bench.repetitions);
  }
  measurement.resultBits =
      type == Precision::Single ? SingleBits(vars.SingleResult) : DoubleBits(vars.DoubleResult);
  return measurement;
}

void WriteTextLine(std::ostream& out, const Measurement& m, bool repeated) {
  out << PadRight(m.bench->name, kOperationWidth) << "  " << TypeName(m.type) << "  "
      << PadLeft(std::to_string(m.bench->repetitions), 5) << "  "
      << PadRight(ResultText(m.resultBits, m.type), kNumberTextWidth) << "  ";
  if (repeated) {
    const TimingSummary summary = SummarizeTimings(m.nanoseconds);
    out << "min " << PadLeft(NanosecondsText(summary.minimum), kNanosecondsWidth) << " ns  median "
        << PadLeft(NanosecondsText(summary.median), kNanosecondsWidth) << " ns\n";
  } else {
    out << PadLeft(NanosecondsText(m.nanoseconds.front()), kNanosecondsWidth) << " ns\n";
  }
}

// Every text in the object is plain: names, type names, number texts and hex digits need
// no escapes.
void WriteJsonLine(std::ostream& out, const Measurement& m, bool repeated) {
  const TimingSummary summary = SummarizeTimings(m.nanoseconds);
  out << "{\"operation\":\"" << m.bench->name << "\",\"precision\":\"" << TypeName(m.type)
      << "\",\"repetitions\":" << m.bench->repetitions << ",\"result_text\":\""
      << ResultText(m.resultBits, m.type) << "\",\"result_bits\":\""
      << PatternText(m.resultBits, m.type)
      << "\",\"ns_per_repetition\":" << NanosecondsText(summary.median);
  if (repeated) {
    out << ",\"runs\":" << m.nanoseconds.size()
        << ",\"min_ns_per_repetition\":" << NanosecondsText(summary.minimum)
        << ",\"median_ns_per_repetition\":" << NanosecondsText(summary.median);
  }
  out << "}\n";
}

}  // namespace

TimingSummary SummarizeTimings(std::vector<double> timings) {
  assert(!timings.empty());
  std::sort(timings.begin(), timings.end());
  const std::size_t middle = timings.size() / 2;
  const double median =
      timings.size() % 2 == 1 ? timings[middle] : (timings[middle - 1] + timings[middle]) / 2;
  return {timings.front(), median};
}

int RunBenchMode(std::ostream& out, MonotonicClock& clock, const BenchOptions& options) {
  const bool repeated = options.repeat > 0;
  const int runs = repeated ? options.repeat : 1;
  for (const BenchmarkDefinition& bench : kBenchmarkTable) {
    for (Precision type : {Precision::Single, Precision::Double}) {
      const Measurement m = MeasureLoop(clock, bench, options.unit, type, runs);
      if (options.json) {
        WriteJsonLine(out, m, repeated);
      } else {
        WriteTextLine(out, m, repeated);
      }
    }
  }
  return 0;
}

}  // namespace torvanix
