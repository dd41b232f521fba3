// Arbitrary files as parts of --merge. The reader never raises and never crashes; a part it
// accepts holds its run's rows, each with the part's share of the sets, and writes itself
// again as JSON that reads back to the same report; its text report and its picture hold no
// control character but the line ends, whatever the part's texts were; and a part of one
// (1/1) joins alone into the whole run's report.
//
// Input: the file's bytes; or, after a first byte 0xFF, a text (its first 2048 bytes) that
// replaces the processor, the units' names and the first example's results of a sound part
// of an instruction run with examples, so that every text a part may bring reaches the
// writers.
#include <sstream>
#include <string>
#include <vector>

#include "compare_report/agreement_picture.h"
#include "compare_report/compare_mode.h"
#include "compare_report/report_merge.h"
#include "fuzz/fuzz_target.h"
#include "report/json_line.h"
#include "support/faulty_tables.h"

namespace torvanix::fuzzing {
namespace {

// Returns the report written by a ComparisonReport of JSON or text, rows and summary.
std::string Written(const ReadReport& read, bool json) {
  std::ostringstream out;
  const std::unique_ptr<ComparisonReport> report = json ? JsonReport(out) : TextReport(out);
  report->WriteHeader(read.header);
  for (const ComparisonRow& row : read.rows) report->WriteRow(row);
  EndReport(*report, read.header, read.rows, std::vector<bool>(read.rows.size(), true), nullptr);
  return out.str();
}

// Returns true when text holds no byte outside printable ASCII but the line end.
bool Printable(const std::string& text) {
  for (const char c : text) {
    if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
  }
  return true;
}

class NoClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return 0; }
};

// Returns the JSON lines of a whole run of FADD rounding to 53 bits against the software
// unit: rows with examples beyond the allowance, made once.
const std::vector<std::string>& SoundPartLines() {
  static const std::vector<std::string> lines = [] {
    const InstructionTable spoilt =
        testing::Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>);
    const CompareUnits units{SoftwareFloatUnit(), SoftwareFloatUnit(), spoilt,
                             SoftInstructionTable()};
    CompareOptions options;
    options.form = ComparisonForm::Instructions;
    options.count = 2000;
    options.only = "fadd";
    options.json = true;
    std::ostringstream out, err;
    NoClock clock;
    UnguardedRun guard;
    RunCompareMode(out, err, units, guard, clock, options);
    std::vector<std::string> split;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) split.push_back(line);
    return split;
  }();
  return lines;
}

// Returns the sound part with text in every free text of it.
std::string PartWithText(const std::string& text) {
  std::vector<std::string> lines = SoundPartLines();
  JsonObject header = JsonObject::parse(lines.front());
  for (const char* member : {"processor", "tested", "reference"}) header[member] = text;
  JsonObject row = JsonObject::parse(lines[1]);
  row["examples"][0]["tested"] = text;
  row["examples"][0]["reference"] = text;
  std::ostringstream part;
  WriteJsonLine(part, header);
  WriteJsonLine(part, row);
  for (std::size_t i = 2; i < lines.size(); ++i) part << lines[i] << '\n';
  return part.str();
}

void CheckPart(const std::string& text) {
  std::istringstream in(text);
  ReadReport part;
  if (!ReadJsonReport(in, part).empty()) return;
  Require(part.summarised && part.rowsTotal == part.rows.size(), "a part read whole");
  const std::string json = Written(part, true);
  std::istringstream again(json);
  ReadReport reread;
  Require(ReadJsonReport(again, reread).empty(), "a part written again reads back");
  Require(Written(reread, true) == json, "a part written again reads back the same");
  Require(Printable(Written(part, false)), "the text report escapes every text of a part");
  std::vector<const ComparisonRow*> rows;
  for (const ComparisonRow& row : part.rows) rows.push_back(&row);
  std::ostringstream picture;
  WriteAgreementPicture(picture, part.header, rows);
  Require(Printable(picture.str()), "the picture escapes every text of a part");
  if (part.header.shard.parts != 1) return;
  ReadReport whole;
  const std::vector<std::string> names = {"part"};
  Require(MergeReports(std::vector{part}, names, whole).empty(), "a part of one is a whole run");
  for (const ComparisonRow& row : whole.rows) {
    Require(row.counts.Total() == whole.header.count, "every row of a whole run holds its sets");
  }
}

}  // namespace
}  // namespace torvanix::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvanix::fuzzing;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (size > 0 && data[0] == 0xFF) {
    // Up to 2048 bytes, each at most six once written as JSON, keep every line of the part
    // well within the longest a part may hold.
    const std::string part = PartWithText(input.substr(1, 2048));
    std::istringstream in(part);
    torvanix::ReadReport read;
    Require(torvanix::ReadJsonReport(in, read).empty(), "any text in a part's free texts reads");
    CheckPart(part);
  } else {
    CheckPart(input);
  }
  return 0;
}
