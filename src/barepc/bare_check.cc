#include "barepc/bare_check.h"

#include "barepc/bare_probes.h"
#include "barepc/interrupt_guard.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"
#include "selftest/check_mode.h"

namespace torvanix::bare {

void WriteMachineLines(TextSink& out, const BareCheckMachine& machine, std::uint32_t startCr0,
                       bool softwareUnit) {
  out << "cpu: " << ProcessorText(machine.processor) << '\n';
  out << "x87: " << X87Text(machine.x87, softwareUnit) << '\n';
  out << "cr0: " << ControlRegisterText(startCr0) << " at start, "
      << ControlRegisterText(machine.checkCr0) << " for the check\n";
}

BareCheckReport RunBareCheck(TextSink& out, const BareCheckMachine& machine,
                             const BareCheckOptions& options) {
  // Step 1: the check on the unit chosen, then the bare machine's probes.
  const bool hardware = !options.softwareUnit && machine.x87.present;
  const FloatUnit& unit = hardware ? X87FloatUnit() : SoftwareFloatUnit();
  const InstructionTable& table = hardware ? X87InstructionTable() : SoftInstructionTable();
  InterruptGuard guard(options.patience);
  const CheckResults results = RunChecks(unit, table, guard, options.instructionsOnly);
  const BareProbeResults bare =
      RunBareProbes(machine.processor, machine.x87, machine.checkCr0, guard, machine.realMode);
  // Step 2: the lines, the bare machine's after the instructions', and the summaries.
  WriteCheckLines(out, results, options.verbose);
  WriteProbeRows(out, bare.rows);
  WriteProbeSummaries(out, results.tallies);
  WriteProbeSummaries(out, bare.tallies);
  // Step 3: the total of both.
  CheckCounts counts = CountChecks(results);
  for (const ProbeTally& tally : bare.tallies) {
    counts.passed += static_cast<std::size_t>(tally.exact + tally.oneUnit + tally.makersChoice);
    counts.failed += static_cast<std::size_t>(tally.failed);
  }
  StringSink total;
  WriteCheckTotal(total, counts);
  out << total.Text();
  BareCheckReport report{results.tallies, total.Text(), counts.failed == 0 ? 0 : 1};
  report.tallies.insert(report.tallies.end(), bare.tallies.begin(), bare.tallies.end());
  report.total.pop_back();
  return report;
}

}  // namespace torvanix::bare
