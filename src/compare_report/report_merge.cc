#include "compare_report/report_merge.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <new>
#include <string_view>
#include <utility>

#include "compare_report/compare_mode.h"
#include "compare_report/json_fields.h"
#include "compare_report/json_reading.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// A member of the header that every part of a run holds alike, as the errors show it.
struct HeaderField {
  const char* name;
  std::string (*text)(const ReportHeader& header);
};
constexpr HeaderField kHeaderFields[] = {
    {"comparison", [](const ReportHeader& h) { return std::string(FormName(h.form)); }},
    {"version", [](const ReportHeader& h) { return QuotedText(h.version); }},
    {"tested unit", [](const ReportHeader& h) { return QuotedText(h.tested); }},
    {"reference unit", [](const ReportHeader& h) { return QuotedText(h.reference); }},
    {"sets per row", [](const ReportHeader& h) { return std::to_string(h.count); }},
    {"seed", [](const ReportHeader& h) { return h.seed ? std::to_string(*h.seed) : "none"; }},
    {"only", [](const ReportHeader& h) { return h.only.empty() ? "none" : QuotedText(h.only); }},
    {"number of parts", [](const ReportHeader& h) { return std::to_string(h.shard.parts); }},
};

// Returns what makes a part's header another run's than the first part's, or "".
std::string OtherRun(std::span<const ReadReport> parts, std::span<const std::string> names) {
  for (std::size_t i = 1; i < parts.size(); ++i) {
    for (const HeaderField& field : kHeaderFields) {
      const std::string first = field.text(parts[0].header), other = field.text(parts[i].header);
      if (other == first) continue;
      return PrintableText(names[i]) + ": its " + field.name + " " + other + " is not " +
             PrintableText(names[0]) + "'s " + first;
    }
  }
  return "";
}

// Returns the numbers listed as "3", "3 and 4" or "3, 4, 5, 6, 7 and 59 more".
std::string NumbersText(const std::vector<std::uint64_t>& numbers, std::uint64_t more) {
  std::string text;
  for (std::size_t i = 0; i < numbers.size(); ++i) {
    const bool last = i + 1 == numbers.size() && more == 0;
    text += (i == 0 ? "" : last ? " and " : ", ") + std::to_string(numbers[i]);
  }
  return more == 0 ? text : text + " and " + std::to_string(more) + " more";
}

// Places each part by its number, every one from 1 to N once; returns "" or what is wrong.
std::string PlaceParts(std::span<const ReadReport> parts, std::span<const std::string> names,
                       std::map<std::uint64_t, std::size_t>& byPart) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const Shard& shard = parts[i].header.shard;
    const auto [place, fresh] = byPart.emplace(shard.part, i);
    if (!fresh) {
      return PrintableText(names[i]) + ": part " + std::to_string(shard.part) + " of " +
             std::to_string(shard.parts) + ", as " + PrintableText(names[place->second]) + " is";
    }
  }
  const std::uint64_t count = parts[0].header.shard.parts;
  if (byPart.size() == count) return "";
  constexpr std::size_t kListed = 5;
  std::vector<std::uint64_t> missing;
  for (std::uint64_t part = 1; part <= count && missing.size() < kListed; ++part) {
    if (byPart.count(part) == 0) missing.push_back(part);
  }
  const std::uint64_t more = count - byPart.size() - missing.size();
  return (missing.size() + more == 1 ? "part " : "parts ") + NumbersText(missing, more) + " of " +
         std::to_string(count) + (missing.size() + more == 1 ? " is" : " are") + " missing";
}

// Returns how the errors name a row.
std::string RowName(const ComparisonRow& row) {
  return QuotedText(row.precision.empty() ? row.name : row.name + " " + row.precision);
}

// Returns the first row of rows that others has not, or nullptr.
const ComparisonRow* FirstNotIn(const std::vector<ComparisonRow>& rows,
                                const std::vector<ComparisonRow>& others) {
  for (const ComparisonRow& row : rows) {
    const bool there = std::any_of(others.begin(), others.end(), [&](const ComparisonRow& other) {
      return other.name == row.name && other.precision == row.precision;
    });
    if (!there) return &row;
  }
  return nullptr;
}

// Returns what makes a part's rows others than the first part's, or "". Each part holds its
// rows in the run's order, so the same rows are the same list.
std::string OtherRows(std::span<const ReadReport> parts, std::span<const std::string> names) {
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string name = PrintableText(names[i]), first = PrintableText(names[0]);
    if (const ComparisonRow* row = FirstNotIn(parts[0].rows, parts[i].rows)) {
      return name + ": the row " + RowName(*row) + " of " + first + " is not there";
    }
    if (const ComparisonRow* row = FirstNotIn(parts[i].rows, parts[0].rows)) {
      return name + ": its row " + RowName(*row) + " is not in " + first;
    }
  }
  return "";
}

// Returns true when piece's counts and bins fit beside row's in 64 bits.
bool FitsBeside(const ComparisonRow& row, const ComparisonRow& piece) {
  RowCounts sum = row.counts;
  const RowCounts& c = piece.counts;
  bool fits = AddCount(sum.identical, c.identical) && AddCount(sum.oneUnit, c.oneUnit) &&
              AddCount(sum.makersChoice, c.makersChoice) &&
              AddCount(sum.flagsAlone, c.flagsAlone) && AddCount(sum.further, c.further) &&
              AddCount(sum.stopped, c.stopped) && AddCount(sum.rejected, c.rejected);
  std::uint64_t total = sum.identical;
  fits = fits && AddCount(total, sum.oneUnit) && AddCount(total, sum.makersChoice) &&
         AddCount(total, sum.flagsAlone) && AddCount(total, sum.further) &&
         AddCount(total, sum.stopped);
  for (int bin = 0; bin < kBinadeBins; ++bin) {
    for (int kind = 0; kind < BinadeCounts::kKinds; ++kind) {
      std::uint64_t bins = row.binades.bins[bin][kind];
      fits = fits && AddCount(bins, piece.binades.bins[bin][kind]);
    }
  }
  return fits;
}

}  // namespace

std::string MergeReports(std::span<const ReadReport> parts, std::span<const std::string> names,
                         ReadReport& whole) {
  // Step 1: parts 1 to N of one run, each once, with the same rows.
  std::map<std::uint64_t, std::size_t> byPart;
  for (const std::string& error :
       {OtherRun(parts, names), PlaceParts(parts, names, byPart), OtherRows(parts, names)}) {
    if (!error.empty()) return error;
  }
  // Step 2: the whole run's header, naming each processor once, in the order of the parts.
  whole = ReadReport{parts[0].header, {}, parts[0].rowsTotal, true};
  whole.header.shard = {};
  std::vector<std::string> processors;
  for (const auto& [part, index] : byPart) {
    const std::string& processor = parts[index].header.processor;
    if (std::find(processors.begin(), processors.end(), processor) == processors.end()) {
      processors.push_back(processor);
    }
  }
  whole.header.processor.clear();
  for (const std::string& processor : processors) {
    whole.header.processor += (whole.header.processor.empty() ? "" : "; ") + processor;
  }
  // Step 3: each row summed over the parts in order, all the run's sets in it.
  for (std::size_t row = 0; row < parts[0].rows.size(); ++row) {
    ComparisonRow sum = parts[byPart.begin()->second].rows[row];
    for (auto place = std::next(byPart.begin()); place != byPart.end(); ++place) {
      ComparisonRow piece = parts[place->second].rows[row];
      if (!FitsBeside(sum, piece)) return "the row " + RowName(sum) + " counts beyond 2^64";
      MergeRow(sum, std::move(piece));
    }
    if (sum.counts.Total() != whole.header.count) {
      return "the row " + RowName(sum) + " holds " + std::to_string(sum.counts.Total()) +
             " sets, not the run's " + std::to_string(whole.header.count);
    }
    whole.rows.push_back(std::move(sum));
  }
  return "";
}

int RunMergeMode(std::ostream& out, std::ostream& err, std::span<const std::string> files,
                 bool json, std::ostream* svg) {
  // Step 1: every file read whole, and why one cannot be.
  std::vector<ReadReport> parts(files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    errno = 0;
    std::ifstream in(files[i]);
    std::string error;
    if (!in) {
      error = std::string("cannot be read: ") + std::strerror(errno != 0 ? errno : EIO);
    } else {
      try {
        error = ReadJsonReport(in, parts[i]);
      } catch (const std::bad_alloc&) {
        error = "too large to read: out of memory";
      }
    }
    if (!error.empty()) {
      err << "torvanix: --merge: " << PrintableText(files[i]) << ": " << error << '\n';
      return 2;
    }
  }
  // Step 2: the parts joined, then written as one run's report.
  ReadReport whole;
  const std::string error = MergeReports(parts, files, whole);
  if (!error.empty()) {
    err << "torvanix: --merge: " << error << '\n';
    return 2;
  }
  const std::unique_ptr<ComparisonReport> report = json ? JsonReport(out) : TextReport(out);
  report->WriteHeader(whole.header);
  for (const ComparisonRow& row : whole.rows) {
    if (!out.good()) return 0;  // the caller reports the write error
    report->WriteRow(row);
  }
  return EndReport(*report, whole.header, whole.rows, std::vector<bool>(whole.rows.size(), true),
                   svg);
}

}  // namespace torvanix
