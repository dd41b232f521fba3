#include "compare_report/report_merge.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "compare_report/compare_mode.h"

namespace torvanix {

namespace {

// Returns true when two parts' headers are of the same run, whatever their part and processor.
bool SameRun(const ReportHeader& first, const ReportHeader& second) {
  return first.form == second.form && first.tested == second.tested &&
         first.reference == second.reference && first.count == second.count &&
         first.seed == second.seed && first.only == second.only &&
         first.shard.parts == second.shard.parts;
}

// Returns true when two parts hold the same rows in the same order.
bool SameRows(const ReadReport& first, const ReadReport& second) {
  return first.rowsTotal == second.rowsTotal && first.rows.size() == second.rows.size() &&
         std::equal(first.rows.begin(), first.rows.end(), second.rows.begin(),
                    [](const ComparisonRow& a, const ComparisonRow& b) {
                      return a.name == b.name && a.precision == b.precision;
                    });
}

}  // namespace

std::string MergeReports(std::span<const ReadReport> parts, ReadReport& whole) {
  // Step 1: parts 1 to N of one run, each once, with the same rows.
  std::vector<const ReadReport*> byPart(parts.size(), nullptr);
  for (const ReadReport& part : parts) {
    const Shard& shard = part.header.shard;
    if (!SameRun(part.header, parts[0].header) || !SameRows(part, parts[0])) {
      return "the files are not parts of one run";
    }
    if (shard.parts != parts.size()) {
      return "part " + std::to_string(shard.part) + " is one of " + std::to_string(shard.parts) +
             ", and there are " + std::to_string(parts.size()) + " files";
    }
    if (byPart[shard.part - 1] != nullptr) return "part " + std::to_string(shard.part) + " twice";
    byPart[shard.part - 1] = &part;
  }
  // Step 2: the whole run's header, then each row summed over the parts in order.
  whole = ReadReport{parts[0].header, {}, parts[0].rowsTotal, true};
  whole.header.shard = {};
  whole.header.processor.clear();
  for (const ReadReport* part : byPart) {
    const std::string& processor = part->header.processor;
    if (whole.header.processor.find(processor) != std::string::npos) continue;
    whole.header.processor += (whole.header.processor.empty() ? "" : "; ") + processor;
  }
  for (std::size_t row = 0; row < parts[0].rows.size(); ++row) {
    ComparisonRow sum = byPart[0]->rows[row];
    for (std::size_t part = 1; part < byPart.size(); ++part) {
      ComparisonRow piece = byPart[part]->rows[row];
      MergeRow(sum, std::move(piece));
    }
    whole.rows.push_back(std::move(sum));
  }
  return "";
}

int RunMergeMode(std::ostream& out, std::ostream& err, std::span<const std::string> files,
                 bool json, std::ostream* svg) {
  std::vector<ReadReport> parts(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i]);
    const std::string error = in ? ReadJsonReport(in, parts[i]) : "cannot be read";
    if (!error.empty()) {
      err << "torvanix: --merge: " << files[i] << ": " << error << '\n';
      return 2;
    }
  }
  ReadReport whole;
  const std::string error = MergeReports(parts, whole);
  if (!error.empty()) {
    err << "torvanix: --merge: " << error << '\n';
    return 2;
  }
  const std::unique_ptr<ComparisonReport> report = json ? JsonReport(out) : TextReport(out);
  report->WriteHeader(whole.header);
  for (const ComparisonRow& row : whole.rows) report->WriteRow(row);
  return EndReport(*report, whole.header, whole.rows, std::vector<bool>(whole.rows.size(), true),
                   svg);
}

}  // namespace torvanix
