// Running a scriptable mode that the command line asked for.

#include "bench/bench_mode.h"
#include "compare/compared_instructions.h"
#include "compare/operation_comparison.h"
#include "compare_report/compare_mode.h"
#include "compare_report/eval_mode.h"
#include "compare_report/report_merge.h"
#include "control/command_line.h"
#include "control/help_text.h"
#include "control/output_file.h"
#include "control/patience.h"
#include "probes/probe_names.h"
#include "report/report_text.h"
#include "report/stream_sink.h"
#include "selftest/check_mode.h"

namespace torvanix {

namespace {

// Returns true when the --svg file could be made, with a line on err saying why not.
bool PictureReady(OutputFile& picture, const std::string& path, std::ostream& err) {
  const std::string error = picture.Check();
  if (error.empty()) return true;
  err << "torvanix: --svg: " << PrintableText(path) << ": " << error << '\n';
  return false;
}

// Returns status once the picture is in its file, when out took the whole report; or
// kWriteErrorStatus with a line on err when the picture could not be written. A report that
// did not reach out leaves the picture's file as it was.
int StatusAfterPicture(int status, OutputFile& picture, const std::string& path,
                       const std::ostream& out, std::ostream& err) {
  if (!out.good()) return status;
  const std::string error = picture.Commit();
  if (error.empty()) return status;
  err << "torvanix: --svg: " << PrintableText(path) << ": " << error << '\n';
  return kWriteErrorStatus;
}

CompareUnits ComparedUnits() {
  return {FloatUnitOf(UnitKind::Hardware), SoftwareFloatUnit(),
          InstructionTableOf(UnitKind::Hardware), SoftInstructionTable()};
}

int RunComparison(const CommandLine& line, std::ostream& out, std::ostream& err,
                  const ModeMachine& machine) {
  OutputFile picture(line.svg);
  if (!PictureReady(picture, line.svg, err)) return kWriteErrorStatus;
  CompareOptions options;
  options.form = !line.exhaustive.empty() ? ComparisonForm::Exhaustive
                 : line.instructions      ? ComparisonForm::Instructions
                                          : ComparisonForm::Operations;
  options.count = line.compareCount;
  options.seed = line.seed;
  // A name given in any case, as the report names it.
  options.only = options.form == ComparisonForm::Exhaustive ? line.exhaustive : line.only;
  if (options.form == ComparisonForm::Instructions && !options.only.empty()) {
    const ComparedInstruction compared = *ComparedInstructionNamed(options.only);
    options.only = ProbeName(compared.instruction, compared.control);
  } else if (!options.only.empty()) {
    options.only = OperationName(*OperationNamed(options.only));
  }
  options.jobs = line.jobs != 0 ? line.jobs : machine.processors;
  options.shard = line.shard;
  options.stop = machine.stop;
  options.json = line.json;
  options.svg = picture.Stream();
  options.showProgress = machine.errIsTerminal;
  options.columns = machine.errColumns;
  options.processor = machine.processor;
  options.version = TORVANIX_VERSION;
  // The operations run on the x87 under guard as the instructions do, a hang or a trap
  // stopping one operand set, not the run; only the instructions run the software unit
  // under guard too.
  PatientGuard guard =
      options.form == ComparisonForm::Instructions
          ? PatientGuard(machine.guard, line.patience, {UnitKind::Hardware, UnitKind::Software},
                         machine.clock)
          : PatientGuard(machine.guard, line.patience, {UnitKind::Hardware}, machine.clock);
  const int status = RunCompareMode(out, err, ComparedUnits(), guard, machine.clock, options);
  guard.WriteNote(err);
  return StatusAfterPicture(status, picture, line.svg, out, err);
}

// Runs --merge, its picture refused where it would be one of the files read.
int RunMerge(const CommandLine& line, std::ostream& out, std::ostream& err) {
  OutputFile picture(line.svg);
  for (const std::string& file : line.files) {
    if (!picture.Is(file)) continue;
    err << "torvanix: --svg: " << PrintableText(line.svg)
        << " is one of the files --merge reads, which the picture would replace\n";
    return 2;
  }
  if (!PictureReady(picture, line.svg, err)) return kWriteErrorStatus;
  const int status = RunMergeMode(out, err, line.files, line.json, picture.Stream());
  return status == 2 ? status : StatusAfterPicture(status, picture, line.svg, out, err);
}

}  // namespace

int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const ModeMachine& machine) {
  switch (commandLine.mode) {
    case RunMode::Check: {
      PatientGuard guard(machine.guard, commandLine.patience, {machine.unit.kind}, machine.clock);
      const int status =
          RunCheckMode(out, machine.unit, InstructionTableOf(machine.unit.kind), guard,
                       {.verbose = commandLine.verbose,
                        .json = commandLine.json,
                        .instructionsOnly = commandLine.instructions});
      guard.WriteNote(err);
      return status;
    }
    case RunMode::Bench:
      return RunBenchMode(out, err, machine.clock,
                          {commandLine.json, commandLine.repeat, machine.unit.kind,
                           machine.errIsTerminal, machine.errColumns, machine.stop});
    case RunMode::Compare:
      if constexpr (kHasHardwareUnit) return RunComparison(commandLine, out, err, machine);
      break;
    case RunMode::Merge:
      return RunMerge(commandLine, out, err);
    case RunMode::Eval:
      if (!commandLine.evalProbe.empty()) {
        PatientGuard guard(machine.guard, commandLine.patience, {machine.unit.kind}, machine.clock);
        StreamSink sink(out);
        const int status =
            RunProbeEvalMode(sink, InstructionTableOf(machine.unit.kind), guard,
                             *FindProbe(InstructionProbes(), commandLine.evalProbe).probe);
        guard.WriteNote(err);
        return status;
      }
      if constexpr (kHasHardwareUnit) {
        PatientGuard guard(machine.guard, commandLine.patience,
                           {UnitKind::Hardware, UnitKind::Software}, machine.clock);
        StreamSink sink(out);
        const int status = RunEvalMode(sink, ComparedUnits(), guard, commandLine.evalName,
                                       commandLine.evalOperands);
        guard.WriteNote(err);
        return status;
      }
      break;
    case RunMode::Help:
      out << HelpText();
      return 0;
    case RunMode::Version:
      out << "torvanix " TORVANIX_VERSION "\n";
      return 0;
    case RunMode::Interactive:
    case RunMode::Usage:
      break;
  }
  err << "torvanix: " << (commandLine.error.empty() ? "no mode given" : commandLine.error) << "; "
      << UsageText() << "\n";
  return 2;
}

}  // namespace torvanix
