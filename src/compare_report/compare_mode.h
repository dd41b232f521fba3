// --compare: the unit under test against the reference unit on random operand sets of every
// operation or instruction, or on every Single operand of one operation; on all cores, each
// row written as soon as it is done, in text or in JSON lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "base/stop_request.h"
#include "compare/block_runner.h"
#include "compare/exhaustive_comparison.h"
#include "compare_report/comparison_report.h"
#include "fpu/float_unit.h"
#include "probes/instruction_table.h"
#include "screen/clocks.h"

namespace torvanix {

// The seed of a run that names none.
inline constexpr std::uint64_t kDefaultCompareSeed = 1;

// The units compared: their operations, and their instructions.
struct CompareUnits {
  const FloatUnit& tested;
  const FloatUnit& reference;
  const InstructionTable& testedInstructions;
  const InstructionTable& referenceInstructions;
};

struct CompareOptions {
  ComparisonForm form = ComparisonForm::Operations;
  std::uint64_t count = 0;  // operand sets per row of a random comparison
  std::uint64_t seed = kDefaultCompareSeed;
  std::string only;      // the one operation or instruction compared, or "" for all of them;
                         // for an exhaustive run, its operation
  PatternSpan patterns;  // an exhaustive run's operands: every Single, unless a test narrows it
  int jobs = 1;          // threads comparing at once
  Shard shard;
  const StopRequest* stop = nullptr;  // asks the run to end early; nullptr for never
  bool json = false;                  // JSON lines instead of aligned text
  std::ostream* svg = nullptr;        // where the picture of the agreement goes, if anywhere
  bool showProgress = false;  // a progress line on err once the run takes more than a second
  std::size_t columns = 80;   // the width of the terminal err is
  std::string processor = "unknown";  // the processor the header names
  std::string version;                // the program's, which the JSON header names
};

// Runs the comparison and writes its report to out, row by row as each is done, and its
// picture to options.svg; the tested unit runs under guard. A run asked to stop, or whose
// report stops reaching out, ends after the blocks in hand; one asked to stop writes the
// rows done and a summary marked interrupted. Returns 0 when every row done stays within what
// the comparison allows (no result of an operation further than one unit from the
// reference's; every instruction's result one it accepts, none stopped), 1 otherwise.
int RunCompareMode(std::ostream& out, std::ostream& err, const CompareUnits& units,
                   InstructionGuard& guard, MonotonicClock& clock, const CompareOptions& options);

// Ends a report whose rows are written: the summary of the rows done, and the picture of
// them to svg if asked. Returns the status of RunCompareMode. For a run, and for the report
// --merge joins from the parts of one.
int EndReport(ComparisonReport& report, const ReportHeader& header,
              const std::vector<ComparisonRow>& rows, const std::vector<bool>& done,
              std::ostream* svg);

}  // namespace torvanix
