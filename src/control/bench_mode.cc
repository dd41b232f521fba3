#include "control/bench_mode.h"

#include <algorithm>
#include <array>
#include <string>

#include "bench/benchmark_table.h"
#include "console/float_cases.h"
#include "console/number_text.h"
#include "control/report_text.h"

namespace torvanix {

namespace {

struct BenchOperands {
  Double a;
  Double b;  // unused by the one-operand loops
};

// The operands of every benchmark in table order: the values its screen is tested with.
// Each is exact in both types, so the Single loops get the same values.
constexpr std::array<BenchOperands, 12> kOperands = {{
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

constexpr std::size_t kOperationWidth = 14;  // "multiplication"
constexpr std::size_t kNumberTextWidth = 22;
constexpr std::size_t kNanosecondsWidth = 10;

// One loop's result and its time per repetition in every run.
struct Measurement {
  const BenchmarkDefinition* bench;
  FloatType type;
  std::uint64_t resultBits = 0;
  std::vector<double> nanoseconds;
};

// Times runs of one loop, reading the clock just before and just after each run.
Measurement MeasureLoop(MonotonicClock& clock, const BenchmarkDefinition& bench,
                        const BenchOperands& operands, FloatType type, int runs) {
  ProgramState vars;
  vars.SingleA = static_cast<Single>(operands.a);
  vars.SingleB = static_cast<Single>(operands.b);
  vars.DoubleA = operands.a;
  vars.DoubleB = operands.b;
  const TimedLoop loop = type == FloatType::SinglePrecision ? bench.singleLoop : bench.doubleLoop;
  Measurement measurement{&bench, type, 0, {}};
  for (int run = 0; run < runs; ++run) {
    const std::int64_t start = clock.ReadNanoseconds();
    loop(vars, bench.repetitions);
    const std::int64_t end = clock.ReadNanoseconds();
    measurement.nanoseconds.push_back(static_cast<double>(end - start) / bench.repetitions);
  }
  measurement.resultBits = type == FloatType::SinglePrecision ? SingleBits(vars.SingleResult)
                                                              : DoubleBits(vars.DoubleResult);
  return measurement;
}

std::string ResultText(const Measurement& m) {
  return m.type == FloatType::SinglePrecision
             ? NumberText(SingleFromBits(static_cast<std::uint32_t>(m.resultBits)))
             : NumberText(DoubleFromBits(m.resultBits));
}

void WriteTextLine(std::ostream& out, const Measurement& m, bool repeated) {
  out << PadRight(m.bench->name, kOperationWidth) << "  " << TypeName(m.type) << "  "
      << PadLeft(std::to_string(m.bench->repetitions), 5) << "  "
      << PadRight(ResultText(m), kNumberTextWidth) << "  ";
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
      << "\",\"repetitions\":" << m.bench->repetitions << ",\"result_text\":\"" << ResultText(m)
      << "\",\"result_bits\":\"" << PatternText(m.resultBits, m.type)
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
  std::sort(timings.begin(), timings.end());
  const std::size_t middle = timings.size() / 2;
  const double median =
      timings.size() % 2 == 1 ? timings[middle] : (timings[middle - 1] + timings[middle]) / 2;
  return {timings.front(), median};
}

int RunBenchMode(std::ostream& out, MonotonicClock& clock, const BenchOptions& options) {
  const bool repeated = options.repeat > 0;
  const int runs = repeated ? options.repeat : 1;
  for (std::size_t row = 0; row < BenchmarkTable().size(); ++row) {
    for (FloatType type : {FloatType::SinglePrecision, FloatType::DoublePrecision}) {
      const Measurement m = MeasureLoop(clock, BenchmarkTable()[row], kOperands[row], type, runs);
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
