// --merge FILE...: the JSON reports of the N parts of one comparison (--shard K/N), run on
// any machines, joined into the report that one run of the whole would have written. A part
// is believed in nothing: each is read whole and held against its own header, and the parts
// against each other, before anything of them is written.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "compare/comparison_row.h"
#include "compare_report/comparison_report.h"

namespace torvanix {

// A report read back from its JSON lines.
struct ReadReport {
  ReportHeader header;
  std::vector<ComparisonRow> rows;
  std::size_t rowsTotal = 0;  // the rows of the run, from its summary
  bool summarised = false;    // the summary was there
};

// The longest line a report may hold: its longest rows (256 bins and a dozen examples) take
// under 20 kilobytes. A file without line ends (/dev/zero) is refused at this length rather
// than read without end, and a line's JSON, held whole while it is read, stays a few
// megabytes at most.
inline constexpr std::size_t kLongestReportLine = std::size_t{1} << 16;

// Reads the JSON lines of one whole report, of a run or of one part of it, from in into
// report: a header of a comparison the program runs, the rows of that run, each once, in
// order, counted as the header's part of the run (their counts adding up to their sets and
// to their binades, their examples' operands in the rows' form), and a summary of a run not
// interrupted that holds the rows' counts. Returns "" or what is wrong, with its line.
std::string ReadJsonReport(std::istream& in, ReadReport& report);

// Joins the parts of one run, their files named by names, into whole: every header the same
// as the first part's but for the part and the processor, every part from 1 to N once, the
// same rows in each; the header of the whole run names the parts' processors, each once,
// and each row is summed over the parts. Returns "" or what is wrong, naming the file.
std::string MergeReports(std::span<const ReadReport> parts, std::span<const std::string> names,
                         ReadReport& whole);

// Reads the files, joins them and writes the whole report to out, as text or JSON lines, and
// its picture to svg if asked; a write that fails ends the writing. Returns the status the
// whole run would have given, or 2 with a line on err saying what is wrong with which file.
int RunMergeMode(std::ostream& out, std::ostream& err, std::span<const std::string> files,
                 bool json, std::ostream* svg);

}  // namespace torvanix
