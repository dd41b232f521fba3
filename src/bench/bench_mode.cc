#include "bench/bench_mode.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "bench/per_repetition.h"
#include "numtext/number_text.h"
#include "report/json_line.h"
#include "report/progress_line.h"
#include "report/report_text.h"
#include "report/stream_sink.h"

namespace torvanix {

namespace {

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kNanosecondsWidth = 10;

// Returns nanoseconds as the number the text report shows, rounded to two decimals.
double ShownNanoseconds(double nanoseconds) {
  return std::strtod(NanosecondsText(nanoseconds).c_str(), nullptr);
}

void WriteJsonMeasurement(std::ostream& out, const BenchMeasurement& m, bool repeated) {
  const TimingSummary summary = SummarizeTimings(m.elapsed, m.bench->repetitions);
  JsonObject object;
  object["operation"] = m.bench->name;
  object["precision"] = TypeName(m.type);
  object["repetitions"] = m.bench->repetitions;
  object["result_text"] = ResultText(m.resultBits, m.type);
  object["result_bits"] = PatternText(m.resultBits, m.type);
  object["ns_per_repetition"] = ShownNanoseconds(summary.median);
  if (repeated) {
    object["runs"] = m.elapsed.size();
    object["min_ns_per_repetition"] = ShownNanoseconds(summary.minimum);
    object["median_ns_per_repetition"] = ShownNanoseconds(summary.median);
  }
  WriteJsonLine(out, object);
}

// --bench on standard output: text or JSON lines, and the progress line between the runs.
class StreamObserver final : public BenchObserver {
 public:
  StreamObserver(std::ostream& out, ProgressLine& progress, const BenchOptions& options)
      : out_(out), progress_(progress), options_(options) {}

  void AfterRun(std::int64_t nowNanoseconds, const BenchmarkDefinition& bench, Precision type,
                int number, int runsDone) override {
    progress_.Update(nowNanoseconds, [&](std::size_t width) {
      const std::string name = std::string(bench.name) + " " + TypeName(type);
      const std::string place = std::to_string(number);
      const std::string done = std::to_string(runsDone);
      const std::string runs = std::to_string(Runs());
      const std::string full =
          "benchmarking: " + place + " of 24, " + name + ", run " + done + " of " + runs;
      return full.size() <= width ? full : place + "/24 " + name + " " + done + "/" + runs;
    });
  }
  void Measured(const BenchMeasurement& measurement) override {
    progress_.Wipe();
    if (options_.json) {
      WriteJsonMeasurement(out_, measurement, options_.repeat > 0);
    } else {
      StreamSink sink(out_);
      WriteBenchLine(sink, measurement, options_.repeat > 0);
    }
  }
  int Runs() const { return options_.repeat > 0 ? options_.repeat : 1; }

 private:
  std::ostream& out_;
  ProgressLine& progress_;
  const BenchOptions& options_;
};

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

int RunBenchMode(std::ostream& out, std::ostream& err, MonotonicClock& clock,
                 const BenchOptions& options) {
  // The one reading outside the runs, and only for the progress line's start.
  ProgressLine progress(err, options.showProgress,
                        options.showProgress ? clock.ReadNanoseconds() : 0, options.columns);
  StreamObserver observer(out, progress, options);
  RunBenchLoops(clock, options.unit, observer.Runs(), observer);
  return 0;
}

}  // namespace torvanix
