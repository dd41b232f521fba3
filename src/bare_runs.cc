#include "bare_runs.h"

#include "barepc/bare_probes.h"
#include "barepc/interrupt_guard.h"
#include "barepc/pc_clocks.h"
#include "bench/bench_mode.h"
#include "fpu/float_unit.h"
#include "freestanding/number_digits.h"
#include "probes/instruction_table.h"
#include "selftest/check_mode.h"

namespace torvanix::bare {

namespace {

// --bench's lines as each loop is done.
class BenchLines final : public BenchObserver {
 public:
  BenchLines(TextSink& out, bool repeated) : out_(out), repeated_(repeated) {}
  void AfterRun(std::int64_t, const BenchmarkDefinition&, Precision, int, int) override {}
  void Measured(const BenchMeasurement& measurement) override {
    WriteBenchLine(out_, measurement, repeated_);
  }
  bool GoOn() override { return true; }

 private:
  TextSink& out_;
  bool repeated_;
};

}  // namespace

void WriteMachineLines(TextSink& out, const BareMachine& machine, std::uint32_t startCr0,
                       bool softwareUnit, const char* run) {
  out << "cpu: " << ProcessorText(machine.processor) << '\n';
  out << "x87: " << X87Text(machine.x87, softwareUnit) << '\n';
  out << "cr0: " << ControlRegisterText(startCr0) << " at start, "
      << ControlRegisterText(machine.checkCr0) << " for the " << run << '\n';
}

BareCheckRun RunBareCheckOnly(const BareMachine& machine, const BareCheckOptions& options) {
  // Step 1: the check on the unit chosen, then the bare machine's probes.
  const bool hardware = !options.softwareUnit && machine.x87.present;
  const FloatUnit& unit = hardware ? X87FloatUnit() : SoftwareFloatUnit();
  const InstructionTable& table = hardware ? X87InstructionTable() : SoftInstructionTable();
  InterruptGuard guard(options.patience);
  BareCheckRun run{RunChecks(unit, table, guard, options.instructionsOnly),
                   RunBareProbes(machine.processor, machine.x87, machine.checkCr0, guard,
                                 machine.realMode),
                   options.verbose,
                   {}};
  // Step 2: the total of both.
  CheckCounts counts = CountChecks(run.results);
  for (const ProbeTally& tally : run.bare.tallies) {
    counts.passed += static_cast<std::size_t>(tally.exact + tally.oneUnit + tally.makersChoice);
    counts.failed += static_cast<std::size_t>(tally.failed);
  }
  run.counts = counts;
  return run;
}

void WriteBareCheck(TextSink& out, const BareCheckRun& run) {
  WriteCheckLines(out, run.results, run.verbose);
  WriteProbeRows(out, run.bare.rows);
  WriteProbeSummaries(out, run.results.tallies);
  WriteProbeSummaries(out, run.bare.tallies);
  WriteCheckTotal(out, run.counts);
}

BareCheckReport SummaryOf(const BareCheckRun& run) {
  StringSink total;
  WriteCheckTotal(total, run.counts);
  BareCheckReport report{run.results.tallies, total.Text(), run.counts.failed == 0 ? 0 : 1};
  report.tallies.insert(report.tallies.end(), run.bare.tallies.begin(), run.bare.tallies.end());
  report.total.pop_back();
  return report;
}

BareCheckReport RunBareCheck(TextSink& out, const BareMachine& machine,
                             const BareCheckOptions& options) {
  const BareCheckRun run = RunBareCheckOnly(machine, options);
  WriteBareCheck(out, run);
  return SummaryOf(run);
}

void RunBareBenchmarks(TextSink& out, const ProcessorFacts& processor, bool softwareUnit,
                       int repeat) {
  const bool timeStamps = (processor.features & kFeatureTimeStampCounter) != 0;
  PcMonotonicClock clock(timeStamps);
  out << "clock: "
      << (timeStamps ? "the time-stamp counter, at " + DecimalText(clock.TimeStampHertz()) +
                           " Hz by the PIT"
                     : std::string("the PIT's counter, at 1193182 Hz"))
      << '\n';
  BenchLines lines(out, repeat > 0);
  RunBenchLoops(clock, softwareUnit ? UnitKind::Software : UnitKind::Hardware,
                repeat > 0 ? repeat : 1, lines);
}

}  // namespace torvanix::bare
