// --bench on standard output, in text or JSON lines, with its progress line; the loops and the
// text lines are bench_loops.cc's, apart from this file's writers of streams, which a bare PC
// has none of.
#include "bench/bench_mode.h"

#include <cstdlib>
#include <string>

#include "report/json_line.h"
#include "report/progress_line.h"
#include "report/report_text.h"
#include "report/stream_sink.h"

namespace torvanix {

namespace {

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
    out_.flush();  // a run ended early keeps every line done
  }
  bool GoOn() override {
    return out_.good() && (options_.stop == nullptr || !options_.stop->Requested());
  }
  int Runs() const { return options_.repeat > 0 ? options_.repeat : 1; }

 private:
  std::ostream& out_;
  ProgressLine& progress_;
  const BenchOptions& options_;
};

}  // namespace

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
