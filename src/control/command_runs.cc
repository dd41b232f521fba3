// Running a scriptable mode that the command line asked for.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "bench/bench_mode.h"
#include "compare_report/compare_mode.h"
#include "compare_report/eval_mode.h"
#include "compare_report/report_merge.h"
#include "control/command_line.h"
#include "control/help_text.h"
#include "control/patience.h"
#include "selftest/check_mode.h"

namespace torvanix {

namespace {

// The file of --svg, opened before the run so that a path that cannot be written is told at
// once rather than after hours.
class PictureFile {
 public:
  explicit PictureFile(const std::string& path) : path_(path) {
    if (!path.empty()) file_.emplace(path);
  }

  // Returns true when there is no file to write, or it is open; otherwise says why on err.
  bool Ready(std::ostream& err) {
    if (!file_ || *file_) return true;
    err << "torvanix: --svg: " << path_ << ": " << std::strerror(errno) << '\n';
    return false;
  }
  std::ostream* Stream() { return file_ ? &*file_ : nullptr; }
  // Returns status, or kWriteErrorStatus with a line on err when the picture did not all
  // reach its file.
  int StatusAfterClose(int status, std::ostream& err) {
    if (!file_) return status;
    file_->close();
    if (*file_) return status;
    err << "torvanix: --svg: " << path_ << ": write error\n";
    return kWriteErrorStatus;
  }

 private:
  std::string path_;
  std::optional<std::ofstream> file_;
};

CompareUnits ComparedUnits() {
  return {FloatUnitOf(UnitKind::Hardware), SoftwareFloatUnit(),
          InstructionTableOf(UnitKind::Hardware), SoftInstructionTable()};
}

int RunComparison(const CommandLine& line, std::ostream& out, std::ostream& err,
                  const ModeMachine& machine) {
  PictureFile picture(line.svg);
  if (!picture.Ready(err)) return kWriteErrorStatus;
  CompareOptions options;
  options.form = !line.exhaustive.empty() ? ComparisonForm::Exhaustive
                 : line.instructions      ? ComparisonForm::Instructions
                                          : ComparisonForm::Operations;
  options.count = line.compareCount;
  options.seed = line.seed;
  options.only = options.form == ComparisonForm::Exhaustive ? line.exhaustive : line.only;
  options.jobs = line.jobs != 0 ? line.jobs : machine.processors;
  options.shard = line.shard;
  options.stop = machine.stop;
  options.json = line.json;
  options.svg = picture.Stream();
  options.showProgress = machine.errIsTerminal;
  options.columns = machine.errColumns;
  options.processor = machine.processor;
  int status = 0;
  if (options.form == ComparisonForm::Instructions) {
    PatientGuard guard(machine.guard, line.patience, {UnitKind::Hardware, UnitKind::Software},
                       machine.clock);
    status = RunCompareMode(out, err, ComparedUnits(), guard, machine.clock, options);
    guard.WriteNote(err);
  } else {
    UnguardedRun guard;  // the operations cannot trap: every exception is masked
    status = RunCompareMode(out, err, ComparedUnits(), guard, machine.clock, options);
  }
  return picture.StatusAfterClose(status, err);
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
                           machine.errIsTerminal, machine.errColumns});
    case RunMode::Compare:
      if constexpr (kHasHardwareUnit) return RunComparison(commandLine, out, err, machine);
      break;
    case RunMode::Merge: {
      PictureFile picture(commandLine.svg);
      if (!picture.Ready(err)) return kWriteErrorStatus;
      const int status =
          RunMergeMode(out, err, commandLine.files, commandLine.json, picture.Stream());
      return picture.StatusAfterClose(status, err);
    }
    case RunMode::Eval:
      if constexpr (kHasHardwareUnit) {
        PatientGuard guard(machine.guard, commandLine.patience,
                           {UnitKind::Hardware, UnitKind::Software}, machine.clock);
        const int status = RunEvalMode(out, ComparedUnits(), guard, commandLine.evalName,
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
