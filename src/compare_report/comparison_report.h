// The report of a comparison, as aligned text or as JSON lines: a header naming what was
// compared with what, on which processor, one row per operation or instruction, written as
// each row is done, and a summary, marked when the run was interrupted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "compare/block_runner.h"
#include "compare/comparison_row.h"

namespace torvanix {

// What a comparison compares: random operand sets of every operation, or of every
// instruction, or every Single operand of one operation.
enum class ComparisonForm { Operations, Instructions, Exhaustive };

struct ReportHeader {
  ComparisonForm form = ComparisonForm::Operations;
  std::string version;      // the program's that ran it: parts of one run share it
  std::string tested;       // the unit under test, as its instruction table names it: "x87"
  std::string reference;    // the reference unit: "software"
  std::string processor;    // the tested unit's processor, or those of merged parts
  std::uint64_t count = 0;  // operand sets per row, of the whole run
  std::optional<std::uint64_t> seed;  // none for an exhaustive run
  std::string only;  // the one operation or instruction compared, or "" for all of them
  Shard shard;
};

// Returns the mnemonic or operation name as a command line gives it: in single quotes when
// it holds a blank.
std::string QuotedName(const std::string& name);

// Returns the arguments of the --eval run that repeats an example of the row:
// "--eval addition 3F800000 3F800001".
std::string EvalArguments(const ComparisonRow& row, const Example& example);

class ComparisonReport {
 public:
  virtual ~ComparisonReport() = default;
  virtual void WriteHeader(const ReportHeader& header) = 0;
  // Writes one row and its examples, each with the --eval line that repeats it, and flushes.
  virtual void WriteRow(const ComparisonRow& row) = 0;
  // Writes the summary of the rows done, interrupted when there are fewer than rowsTotal.
  virtual void WriteSummary(std::span<const ComparisonRow* const> rowsDone,
                            std::size_t rowsTotal) = 0;
};

// Returns the report in aligned text, or in JSON lines, on out.
std::unique_ptr<ComparisonReport> TextReport(std::ostream& out);
std::unique_ptr<ComparisonReport> JsonReport(std::ostream& out);

}  // namespace torvanix
