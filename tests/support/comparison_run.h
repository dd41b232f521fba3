// Comparisons run to the end for a test: the rows of a list of row works on a few threads,
// and the rows of every compared instruction of two tables.
#pragma once

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "compare/block_runner.h"
#include "compare/instruction_comparison.h"
#include "compare_report/comparison_report.h"

namespace torvanix::testing {

// Keeps nothing: the rows come back from RunRows.
class IgnoringSink final : public RowSink {
 public:
  void RowDone(std::size_t, const ComparisonRow&) override {}
  void ShowProgress(const RunProgress&) override {}
  void FewerThreads(int, int, const std::string&) override {}
};

// Returns the rows of works, run on jobs threads under guard, the part of shard.
inline std::vector<ComparisonRow> CompareRows(const std::vector<std::unique_ptr<RowWork>>& works,
                                              InstructionGuard& guard, int jobs = 1,
                                              Shard shard = {}) {
  IgnoringSink sink;
  return RunRows(works, guard, {jobs, shard, nullptr}, sink).rows;
}

// Returns the bins of binades of block of work alone, the operands it draws as a histogram
// of their first operand's exponents: blocks that draw other operands have other bins.
inline auto BlockBins(const RowWork& work, std::uint64_t block) {
  UnguardedRun guard;
  ComparisonRow row = work.EmptyRow();
  work.CompareBlock(block, guard, row);
  return row.binades.bins;
}

// Returns the works of every compared instruction of tested against reference.
inline std::vector<std::unique_ptr<RowWork>> InstructionWorks(const InstructionTable& tested,
                                                              const InstructionTable& reference,
                                                              std::uint64_t count,
                                                              std::uint64_t seed) {
  std::vector<std::unique_ptr<RowWork>> works;
  for (const ComparedInstruction& compared : ComparedInstructions()) {
    works.push_back(RandomInstructionRow(tested, reference, compared, count, seed));
  }
  return works;
}

// Returns the header of a report of form comparing the tested unit with the reference.
inline ReportHeader HeaderNaming(ComparisonForm form, const char* tested, const char* reference) {
  ReportHeader header;
  header.form = form;
  header.tested = tested;
  header.reference = reference;
  return header;
}

// Returns the rows, with their examples, as the text report writes them below its header.
inline std::string RowsText(const std::vector<ComparisonRow>& rows,
                            const ReportHeader& header = {}) {
  std::ostringstream out;
  const std::unique_ptr<ComparisonReport> report = TextReport(out);
  report->WriteHeader(header);
  for (const ComparisonRow& row : rows) report->WriteRow(row);
  return out.str();
}

}  // namespace torvanix::testing
