// One row of a comparison's JSON report read back and checked against what its run makes of
// it: the reader of a part believes none of its numbers and none of its texts until they
// agree with each other and with the header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "compare/compared_instructions.h"
#include "compare/comparison_row.h"
#include "compare_report/comparison_report.h"
#include "compare_report/json_reading.h"

namespace torvanix {

// The operand sets of a row that one part of a run holds, by their numbers in the row: from
// first to the one before end.
struct SetRange {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
};

// Returns the sets of every row that part shard of a run of count sets per row holds, the
// same share of each row's blocks as the run gave it.
SetRange PartSets(ComparisonForm form, std::uint64_t count, Shard shard);

// A row that the header's run has: its names, kind and binades' format as the run makes it
// (EmptyRow), and what its examples' operands are.
struct KnownRow {
  ComparisonRow empty;
  std::optional<ComparedInstruction> instruction;  // for an instruction's row
  Precision type = Precision::Single;              // for an operation's row
  bool twoOperands = false;
  bool mayBeLacking = false;  // a row a run leaves out where the processor lacks it
};

// Returns the rows of the header's run, in the order of its report.
std::vector<KnownRow> KnownRows(const ReportHeader& header);

// Returns the name a row's line gives it ("sine Double", "fadd"), or "" when it names none.
std::string RowNameOf(const Json& object);

// Reads the row of object, known as known, into row: its counts adding up to the sets of
// range, its flag within, its examples (operands in the row's form, indices in range, each
// group one the counts allow) and its binades adding up to the counts. Returns "" or what is
// wrong.
std::string ReadRow(const Json& object, const KnownRow& known, SetRange range, ComparisonRow& row);

}  // namespace torvanix
