#include "compare_report/compare_mode.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/agreement_picture.h"
#include "compare_report/progress_text.h"
#include "report/progress_line.h"

namespace torvanix {

namespace {

// The stop of a run: the one asked for, or the first write of a row that failed, after
// which nothing more can reach the report's reader.
class RunStop final : public StopRequest {
 public:
  explicit RunStop(const StopRequest* asked) : asked_(asked) {}
  bool Requested() const override {
    return writeFailed_ || (asked_ != nullptr && asked_->Requested());
  }
  void WriteFailed() { writeFailed_ = true; }

 private:
  const StopRequest* asked_;
  std::atomic<bool> writeFailed_ = false;
};

// Writes each row as it is done, the progress line wiped first, and keeps the line up to
// date in between; a row that does not reach out stops the run.
class ReportSink final : public RowSink {
 public:
  ReportSink(std::ostream& out, std::ostream& err, ComparisonReport& report, ProgressLine& progress,
             MonotonicClock& clock, std::int64_t start, RunStop& stop)
      : out_(out),
        err_(err),
        report_(report),
        progress_(progress),
        clock_(clock),
        start_(start),
        stop_(stop) {}

  void RowDone(std::size_t, const ComparisonRow& row) override {
    progress_.Wipe();
    if (!out_.good()) return;
    report_.WriteRow(row);
    if (!out_.good()) stop_.WriteFailed();
  }

  void ShowProgress(const RunProgress& progress) override {
    const std::int64_t now = clock_.ReadNanoseconds();
    progress_.Update(now, [&](std::size_t width) {
      return ComparisonProgressText(progress, now - start_, width);
    });
  }

  void FewerThreads(int threads, int asked, const std::string& why) override {
    progress_.Wipe();
    err_ << "torvanix: the comparison runs on " << threads << " of the " << asked
         << " threads asked for: no more could be made (" << why << ")\n";
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
  ComparisonReport& report_;
  ProgressLine& progress_;
  MonotonicClock& clock_;
  std::int64_t start_;
  RunStop& stop_;
};

// Returns the work of every row the options ask for, in the order of the report.
std::vector<std::unique_ptr<RowWork>> ComparisonWorks(const CompareUnits& units,
                                                      const CompareOptions& options) {
  std::vector<std::unique_ptr<RowWork>> works;
  switch (options.form) {
    case ComparisonForm::Operations:
      for (const FloatOperation operation : ComparedOperations()) {
        if (!options.only.empty() && options.only != OperationName(operation)) continue;
        for (const Precision type : {Precision::Single, Precision::Double}) {
          works.push_back(RandomOperationRow(units.tested, units.reference, operation, type,
                                             options.count, options.seed));
        }
      }
      break;
    case ComparisonForm::Instructions:
      for (const ComparedInstruction& compared : ComparedInstructions()) {
        const std::string name = ProbeName(compared.instruction, compared.control);
        if (!options.only.empty() && options.only != name) continue;
        // An instruction the processor lacks (FISTTP before SSE3) has no row: it would only
        // stop, and the probes report it as not supported.
        if (!units.testedInstructions.Supports(compared.instruction)) continue;
        works.push_back(RandomInstructionRow(units.testedInstructions, units.referenceInstructions,
                                             compared, options.count, options.seed));
      }
      break;
    case ComparisonForm::Exhaustive:
      if (const auto operation = OperationNamed(options.only)) {
        works.push_back(ExhaustiveRow(units.tested, units.reference, *operation, options.patterns));
      }
      break;
  }
  return works;
}

// Returns the header of the report of a run with options.
ReportHeader HeaderOf(const CompareUnits& units, const CompareOptions& options) {
  ReportHeader header;
  header.form = options.form;
  header.tested = units.testedInstructions.name;
  header.reference = units.referenceInstructions.name;
  header.processor = options.processor;
  header.version = options.version;
  const bool exhaustive = options.form == ComparisonForm::Exhaustive;
  header.count = exhaustive ? options.patterns.count : options.count;
  if (!exhaustive) header.seed = options.seed;
  header.only = options.only;
  header.shard = options.shard;
  return header;
}

}  // namespace

int RunCompareMode(std::ostream& out, std::ostream& err, const CompareUnits& units,
                   InstructionGuard& guard, MonotonicClock& clock, const CompareOptions& options) {
  // Step 1: the header, before the first row is done.
  const ReportHeader header = HeaderOf(units, options);
  const std::unique_ptr<ComparisonReport> report = options.json ? JsonReport(out) : TextReport(out);
  report->WriteHeader(header);
  // Step 2: the rows, each written once done; the progress line is wiped however the run
  // ends, an exception too.
  const std::vector<std::unique_ptr<RowWork>> works = ComparisonWorks(units, options);
  const std::int64_t start = clock.ReadNanoseconds();
  ProgressLine progress(err, options.showProgress, start, options.columns);
  RunStop stop(options.stop);
  if (!out.good()) stop.WriteFailed();
  ReportSink sink(out, err, *report, progress, clock, start, stop);
  const RunOutcome outcome = RunRows(works, guard, {options.jobs, options.shard, &stop}, sink);
  progress.Wipe();
  // Step 3: the summary and the picture.
  return EndReport(*report, header, outcome.rows, outcome.done, options.svg);
}

int EndReport(ComparisonReport& report, const ReportHeader& header,
              const std::vector<ComparisonRow>& rows, const std::vector<bool>& done,
              std::ostream* svg) {
  std::vector<const ComparisonRow*> rowsDone;
  for (std::size_t row = 0; row < rows.size(); ++row) {
    if (done[row]) rowsDone.push_back(&rows[row]);
  }
  report.WriteSummary(rowsDone, rows.size());
  if (svg != nullptr) WriteAgreementPicture(*svg, header, rowsDone);
  const bool within = std::all_of(rowsDone.begin(), rowsDone.end(),
                                  [](const ComparisonRow* row) { return WithinAllowance(*row); });
  return within ? 0 : 1;
}

}  // namespace torvanix
