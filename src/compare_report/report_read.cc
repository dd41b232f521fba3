// A comparison's JSON report read back, for --merge. A part comes from another machine and
// perhaps through hands that changed it, so nothing in it is believed until it agrees with
// the rest: its header names a comparison the program runs, its rows are that run's, each
// once and in order, counted as the header's part of the run, and its summary is theirs.
// Nothing here raises; every fault is an error text that names the line.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "compare/exhaustive_comparison.h"
#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/json_fields.h"
#include "compare_report/report_merge.h"
#include "compare_report/row_read.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// Returns K/N as a shard when text is exactly that, as a run writes it, with 1 <= K <= N.
bool ParseShard(const std::string& text, Shard& shard) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return false;
  const char* end = text.data() + text.size();
  const auto part = std::from_chars(text.data(), text.data() + slash, shard.part);
  const auto parts = std::from_chars(text.data() + slash + 1, end, shard.parts);
  return part.ec == std::errc() && parts.ec == std::errc() && parts.ptr == end &&
         text == std::to_string(shard.part) + "/" + std::to_string(shard.parts) &&
         shard.part >= 1 && shard.part <= shard.parts;
}

// Returns true when only names a row, or is "", as the header's form allows.
bool OnlyKnown(const ReportHeader& header) {
  const auto operation = OperationNamed(header.only);
  switch (header.form) {
    case ComparisonForm::Operations:
      return header.only.empty() || operation.has_value();
    case ComparisonForm::Instructions:
      return header.only.empty() || ComparedInstructionNamed(header.only).has_value();
    case ComparisonForm::Exhaustive:
      break;
  }
  return operation && !TakesTwoOperands(*operation);
}

std::string ReadHeader(const Json& object, ReportHeader& header) {
  std::string form, shard;
  if (!TakeText(object, "comparison", form) || !FormNamed(form)) {
    return "not the header of a comparison's report";
  }
  header.form = *FormNamed(form);
  const bool exhaustive = header.form == ComparisonForm::Exhaustive;
  std::uint64_t seed = 0;
  const auto seedMember = object.find("seed");
  if (!TakeText(object, "version", header.version) || !TakeText(object, "tested", header.tested) ||
      !TakeText(object, "reference", header.reference) ||
      !TakeText(object, "processor", header.processor) ||
      !TakeCount(object, "sets_per_row", header.count) ||
      !TakeTextOrNull(object, "only", header.only) || !TakeText(object, "shard", shard) ||
      seedMember == object.end() ||
      !(exhaustive ? seedMember->is_null() : TakeCount(object, "seed", seed))) {
    return "a header without its members";
  }
  if (!exhaustive) header.seed = seed;
  if (header.count == 0 || (exhaustive && header.count > kExhaustiveSets)) {
    return "a header of " + std::to_string(header.count) + " sets per row";
  }
  if (!OnlyKnown(header)) return "a header whose only row " + QuotedText(header.only) + " is none";
  if (!ParseShard(shard, header.shard)) return "a header with the shard " + QuotedText(shard);
  return "";
}

// Returns how a report names a known row in its errors.
std::string KnownName(const KnownRow& known) {
  const ComparisonRow& row = known.empty;
  return row.precision.empty() ? row.name : row.name + " " + row.precision;
}

// What reading a report has come to: its header read, the rows known from it, and the
// place of the next one.
struct Reading {
  ReadReport& report;
  bool headed = false;
  bool summarised = false;
  std::vector<KnownRow> known;
  std::size_t nextKnown = 0;
  SetRange range;
};

// Returns the first known row before end missing from the report, or "" when every one is
// there or may be left out.
std::string MissingBefore(const Reading& reading, std::size_t end) {
  for (std::size_t at = reading.nextKnown; at < end; ++at) {
    if (!reading.known[at].mayBeLacking) {
      return "the row " + QuotedText(KnownName(reading.known[at])) + " is missing";
    }
  }
  return "";
}

// Reads the next row: one of the header's run after those read, none missing before it.
std::string ReadNextRow(const Json& object, Reading& reading) {
  const std::string name = RowNameOf(object);
  if (name.empty()) return "not a row of a comparison's report";
  std::size_t at = reading.nextKnown;
  while (at < reading.known.size() && KnownName(reading.known[at]) != name) ++at;
  if (at == reading.known.size()) {
    for (std::size_t before = 0; before < reading.nextKnown; ++before) {
      if (KnownName(reading.known[before]) == name) {
        return "the row " + QuotedText(name) + " again, or out of order";
      }
    }
    return "the row " + QuotedText(name) + ", which its run has not";
  }
  if (std::string missing = MissingBefore(reading, at); !missing.empty()) return missing;
  reading.nextKnown = at + 1;
  ComparisonRow row;
  if (std::string error = ReadRow(object, reading.known[at], reading.range, row); !error.empty()) {
    return "the row " + QuotedText(name) + ": " + error;
  }
  reading.report.rows.push_back(std::move(row));
  return "";
}

// Reads the summary: of a run that was not interrupted, every row in, its counts the rows'.
std::string ReadSummary(const Json& object, Reading& reading) {
  const std::vector<ComparisonRow>& rows = reading.report.rows;
  const bool instructions = reading.report.header.form == ComparisonForm::Instructions;
  std::uint64_t count = 0, done = 0, within = 0;
  RowCounts summary, total;
  bool interrupted = true;
  if (!TakeCount(object, "rows", count) || !TakeCount(object, "rows_done", done) ||
      !TakeCount(object, "rows_within", within) || !TakeFlag(object, "interrupted", interrupted)) {
    return "a summary without its counts";
  }
  if (interrupted || done != count) {
    return "the run was interrupted: " + std::to_string(done) + " of " + std::to_string(count) +
           " rows done";
  }
  if (std::string missing = MissingBefore(reading, reading.known.size()); !missing.empty()) {
    return missing;
  }
  std::uint64_t results = 0, rowsWithin = 0;
  for (const ComparisonRow& row : rows) {
    for (auto [sum, part] : {std::pair(&total.identical, row.counts.identical),
                             std::pair(&total.oneUnit, row.counts.oneUnit),
                             std::pair(&total.makersChoice, row.counts.makersChoice),
                             std::pair(&total.flagsAlone, row.counts.flagsAlone),
                             std::pair(&total.further, row.counts.further),
                             std::pair(&total.stopped, row.counts.stopped)}) {
      if (!AddCount(*sum, part) || !AddCount(results, part)) return "counts that overflow";
    }
    rowsWithin += WithinAllowance(row) ? 1 : 0;
  }
  std::uint64_t summaryResults = 0;
  if (!TakeCount(object, "results", summaryResults) ||
      !TakeCount(object, "identical", summary.identical) ||
      !TakeCount(object, "one_unit", summary.oneUnit) ||
      !TakeCount(object, "further", summary.further) ||
      (instructions && (!TakeCount(object, "makers_choice", summary.makersChoice) ||
                        !TakeCount(object, "flags_alone", summary.flagsAlone) ||
                        !TakeCount(object, "stopped", summary.stopped)))) {
    return "a summary without its counts";
  }
  if (!instructions) total.makersChoice = total.flagsAlone = total.stopped = 0;
  if (count != rows.size() || within != rowsWithin || summaryResults != results ||
      summary.identical != total.identical || summary.oneUnit != total.oneUnit ||
      summary.makersChoice != total.makersChoice || summary.flagsAlone != total.flagsAlone ||
      summary.further != total.further || summary.stopped != total.stopped) {
    return "a summary whose counts are not those of its rows";
  }
  reading.report.rowsTotal = count;
  reading.report.summarised = true;
  reading.summarised = true;
  return "";
}

// Reads one line's object into the report, as the lines before it allow.
std::string ReadObject(const Json& object, Reading& reading) {
  if (reading.summarised) return "a line after the summary";
  if (!reading.headed) {
    ReportHeader& header = reading.report.header;
    if (std::string error = ReadHeader(object, header); !error.empty()) return error;
    reading.headed = true;
    reading.known = KnownRows(header);
    reading.range = PartSets(header.form, header.count, header.shard);
    return "";
  }
  return object.contains("rows_done") ? ReadSummary(object, reading) : ReadNextRow(object, reading);
}

enum class LineEnd { Line, End, TooLong, Failed };

// Reads one line of in into line, without its newline, stopping at limit characters.
LineEnd ReadLine(std::istream& in, std::string& line, std::size_t limit) {
  line.clear();
  for (auto c = in.get(); c != std::istream::traits_type::eof(); c = in.get()) {
    if (c == '\n') return LineEnd::Line;
    if (line.size() == limit) return LineEnd::TooLong;
    line.push_back(static_cast<char>(c));
  }
  if (in.bad()) return LineEnd::Failed;
  return line.empty() ? LineEnd::End : LineEnd::Line;
}

}  // namespace

std::string ReadJsonReport(std::istream& in, ReadReport& report) {
  Reading reading{report, false, false, {}, 0, {}};
  std::string line;
  for (std::uint64_t number = 1;; ++number) {
    errno = 0;
    const LineEnd end = ReadLine(in, line, kLongestReportLine);
    if (end == LineEnd::End) break;
    if (end == LineEnd::Failed) {
      return std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
    }
    const std::string where = "line " + std::to_string(number) + ": ";
    if (end == LineEnd::TooLong) {
      return where + "longer than " + std::to_string(kLongestReportLine) + " characters";
    }
    const Json object = Json::parse(line, nullptr, false);
    if (!object.is_object()) return where + "not a JSON object";
    if (std::string error = ReadObject(object, reading); !error.empty()) return where + error;
  }
  if (!reading.headed) return "empty, not a report of --compare --json";
  if (!reading.summarised) return "the report ends before its summary: its run did not end";
  return "";
}

}  // namespace torvanix
