#include "bench/bench_mode.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <string>

#include "bench/benchmark_table.h"
#include "bench/per_repetition.h"
#include "numtext/number_text.h"
#include "report/json_line.h"
#include "report/progress_line.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kNanosecondsWidth = 10;

// One loop's result and its time per repetition in every run.
struct Measurement {
  const BenchmarkDefinition* bench;
  Precision type;
  std::uint64_t resultBits = 0;
  std::vector<std::int64_t> elapsed;  // nanoseconds of each run
};

// Where a run of the whole table has come: the loop's number from 1 to 24, and the runs
// of every loop.
struct LoopPlace {
  int number;
  int runs;
};

// Times runs of one loop, reading the clock just before and just after each run; the
// progress line is brought up to date between runs, outside the timed stretch.
Measurement MeasureLoop(MonotonicClock& clock, ProgressLine& progress,
                        const BenchmarkDefinition& bench, UnitKind unit, Precision type,
                        LoopPlace place) {
  ProgramState vars = StandardOperandVariables(bench);
  const TimedLoop loop = LoopOf(bench, unit, type);
  Measurement measurement{&bench, type, 0, {}};
  for (int run = 0; run < place.runs; ++run) {
    const std::int64_t start = clock.ReadNanoseconds();
    loop(vars, bench.repetitions);
    const std::int64_t end = clock.ReadNanoseconds();
    measurement.elapsed.push_back(end - start);
    progress.Update(end, [&](std::size_t width) {
      const std::string name = std::string(bench.name) + " " + TypeName(type);
      const std::string number = std::to_string(place.number);
      const std::string done = std::to_string(run + 1);
      const std::string runs = std::to_string(place.runs);
      const std::string full =
          "benchmarking: " + number + " of 24, " + name + ", run " + done + " of " + runs;
      return full.size() <= width ? full : number + "/24 " + name + " " + done + "/" + runs;
    });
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
    const TimingSummary summary = SummarizeTimings(m.elapsed, m.bench->repetitions);
    out << "min " << PadLeft(NanosecondsText(summary.minimum), kNanosecondsWidth) << " ns  median "
        << PadLeft(NanosecondsText(summary.median), kNanosecondsWidth) << " ns\n";
  } else {
    const double nanoseconds = NanosecondsPerRepetition(m.elapsed.front(), m.bench->repetitions);
    out << PadLeft(NanosecondsText(nanoseconds), kNanosecondsWidth) << " ns\n";
  }
}

// Returns nanoseconds as the number the text report shows, rounded to two decimals.
double ShownNanoseconds(double nanoseconds) {
  return std::strtod(NanosecondsText(nanoseconds).c_str(), nullptr);
}

void WriteJsonMeasurement(std::ostream& out, const Measurement& m, bool repeated) {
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

int RunBenchMode(std::ostream& out, std::ostream& err, MonotonicClock& clock,
                 const BenchOptions& options) {
  const bool repeated = options.repeat > 0;
  const int runs = repeated ? options.repeat : 1;
  // The one reading outside the runs, and only for the progress line's start.
  ProgressLine progress(err, options.showProgress,
                        options.showProgress ? clock.ReadNanoseconds() : 0, options.columns);
  int number = 0;
  for (const BenchmarkDefinition& bench : kBenchmarkTable) {
    for (Precision type : {Precision::Single, Precision::Double}) {
      if (!out.good() || (options.stop != nullptr && options.stop->Requested())) return 0;
      const LoopPlace place{++number, runs};
      const Measurement m = MeasureLoop(clock, progress, bench, options.unit, type, place);
      progress.Wipe();
      if (options.json) {
        WriteJsonMeasurement(out, m, repeated);
      } else {
        WriteTextLine(out, m, repeated);
      }
      out.flush();  // a run ended early keeps every line done
    }
  }
  return 0;
}

}  // namespace torvanix
