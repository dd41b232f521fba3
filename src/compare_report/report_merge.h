// --merge FILE...: the JSON reports of the N parts of one comparison (--shard K/N), run on
// any machines, joined into the report that one run of the whole would have written.
#pragma once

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

// Reads the JSON lines of one report from in into report; returns "" or what is wrong.
std::string ReadJsonReport(std::istream& in, ReadReport& report);

// Joins the parts of one run, every part from 1 to N once and none interrupted, into whole:
// the header of the whole run (the processors of the parts named together where they
// differ) and each row summed over the parts. Returns "" or what is wrong.
std::string MergeReports(std::span<const ReadReport> parts, ReadReport& whole);

// Reads the files, joins them and writes the whole report to out, as text or JSON lines, and
// its picture to svg if asked. Returns the status the whole run would have given, or 2 with
// a line on err saying what is wrong with the files.
int RunMergeMode(std::ostream& out, std::ostream& err, std::span<const std::string> files,
                 bool json, std::ostream* svg);

}  // namespace torvanix
