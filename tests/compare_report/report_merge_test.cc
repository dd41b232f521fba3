// --merge believes no part: a part whose header, rows, examples, binades or summary disagree
// with each other or with its run is refused with its line and what is wrong; parts of
// another run, a part twice or missing, are refused naming the file and what differs; and
// the texts a part brings reach the report escaped.
#include "compare_report/report_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "compare_report/agreement_picture.h"
#include "support/spoilt_comparison.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using Json = nlohmann::ordered_json;
using testing::Lines;

// Returns the JSON lines of part k of n of a run of form on the spoilt units: an instruction
// run's fadd rows hold examples beyond the allowance, an operation run's Single addition
// also within it.
std::vector<std::string> PartLines(std::uint64_t k, std::uint64_t n,
                                   ComparisonForm form = ComparisonForm::Instructions,
                                   std::uint64_t count = 3000) {
  CompareOptions options = testing::SpoiltOptions(form, count, 2);
  options.json = true;
  options.shard = {k, n};
  return Lines(testing::RunSpoiltComparison(options).out);
}

// Returns the lines joined again as a file's text.
std::string Text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Returns lines with the object of line at (from 0; the summary for -1) changed by change.
std::vector<std::string> Changed(std::vector<std::string> lines, int at,
                                 const std::function<void(Json&)>& change) {
  std::string& line = lines[at < 0 ? lines.size() - 1 : static_cast<std::size_t>(at)];
  Json object = Json::parse(line);
  change(object);
  line = object.dump();
  return lines;
}

std::string ReadError(const std::string& text) {
  std::istringstream in(text);
  ReadReport report;
  return ReadJsonReport(in, report);
}

// Returns the part read back, none of its lines refused.
ReadReport Read(const std::vector<std::string>& lines) {
  std::istringstream in(Text(lines));
  ReadReport report;
  EXPECT_EQ(ReadJsonReport(in, report), "");
  return report;
}

std::string MergeError(const std::vector<std::vector<std::string>>& parts) {
  std::vector<ReadReport> read;
  std::vector<std::string> names;
  for (const std::vector<std::string>& part : parts) {
    read.push_back(Read(part));
    names.push_back("p" + std::to_string(names.size() + 1) + ".json");
  }
  ReadReport whole;
  return MergeReports(read, names, whole);
}

// The lines of an instruction part: the header, then fstp m32, fstp m64 and fadd, whose
// examples all lie beyond the allowance; an operation part's first row is the Single
// addition, with an example within the allowance and two beyond it.
constexpr int kHeader = 0, kFadd = 3, kAddition = 1, kSummary = -1;

struct Fault {
  const char* what;
  ComparisonForm form;
  int line;
  std::function<void(Json&)> change;
  const char* expected;
};

TEST(ReportMergeTest, APartThatDisagreesWithItselfOrItsRunIsRefused) {
  const auto I = ComparisonForm::Instructions, O = ComparisonForm::Operations;
  const Fault faults[] = {
      {"a part count that is no number", I, kHeader, [](Json& o) { o["shard"] = "1/"; },
       "line 1: a header with the shard '1/'"},
      {"an overlong part count", I, kHeader,
       [](Json& o) { o["shard"] = "1/99999999999999999999999"; },
       "line 1: a header with the shard"},
      {"a part beyond the count", I, kHeader, [](Json& o) { o["shard"] = "3/2"; },
       "a header with the shard '3/2'"},
      {"a part with a leading zero", I, kHeader, [](Json& o) { o["shard"] = "01/2"; },
       "a header with the shard '01/2'"},
      {"a seed as text", I, kHeader, [](Json& o) { o["seed"] = "11"; },
       "line 1: a header without its members"},
      {"no version", I, kHeader, [](Json& o) { o.erase("version"); },
       "a header without its members"},
      {"no sets", I, kHeader, [](Json& o) { o["sets_per_row"] = 0; }, "a header of 0 sets per row"},
      {"an unknown only", I, kHeader, [](Json& o) { o["only"] = "fadx"; },
       "a header whose only row 'fadx' is none"},
      {"a count off by one", I, kFadd,
       [](Json& o) { o["identical"] = o["identical"].get<int>() + 1; },
       "line 4: the row 'fadd': counts that add up to 2049, not to its 2048 sets"},
      {"a count and its sets off by one", I, kFadd,
       [](Json& o) {
         o["identical"] = o["identical"].get<int>() + 1;
         o["sets"] = 2049;
       },
       "the row 'fadd': 2049 sets, where its part of the run holds 2048"},
      {"a count that overflows", I, kFadd, [](Json& o) { o["identical"] = ~std::uint64_t{0}; },
       "the row 'fadd': counts that overflow"},
      {"a count that is no integer", I, kFadd, [](Json& o) { o["one_unit"] = 1.0; },
       "the row 'fadd': a row without its counts"},
      {"a negative count", I, kFadd, [](Json& o) { o["stopped"] = -1; },
       "a row without its counts"},
      {"within flipped", I, kFadd, [](Json& o) { o["within"] = true; },
       "the row 'fadd': \"within\" not what its counts give"},
      {"an unknown instruction", I, kFadd, [](Json& o) { o["instruction"] = "fadx"; },
       "line 4: the row 'fadx', which its run has not"},
      {"a row again", I, kFadd, [](Json& o) { o["instruction"] = "fstp m32"; },
       "line 4: the row 'fstp m32' again, or out of order"},
      {"a row left out", I, kFadd, [](Json& o) { o["instruction"] = "fsub"; },
       "line 4: the row 'fadd' is missing"},
      {"an unknown precision", O, kAddition, [](Json& o) { o["precision"] = "Triple"; },
       "line 2: the row 'addition Triple', which its run has not"},
      {"binades of another format", I, kFadd, [](Json& o) { o["binades"]["exponent_bits"] = 8; },
       "the row 'fadd': binades of 8 exponent bits, where its operand has 15"},
      {"a bin off by one", I, kFadd,
       [](Json& o) {
         Json& bin = o["binades"]["bins"][0];
         bin[1] = bin[1].get<int>() + 1;
       },
       "the row 'fadd': binades that do not add up to its counts"},
      {"bins out of order", I, kFadd,
       [](Json& o) { std::swap(o["binades"]["bins"][0], o["binades"]["bins"][1]); },
       "the row 'fadd': bins out of order"},
      {"an operand that is a command", I, kFadd,
       [](Json& o) { o["examples"][0]["a"] = "3FFF:8000000000000000 ; rm -rf ~"; },
       "the row 'fadd': an example whose operands are not written as the row's are"},
      {"an operand in lower case", O, kAddition,
       [](Json& o) {
         std::string& a = o["examples"][0]["a"].get_ref<std::string&>();
         for (char& c : a) c = static_cast<char>(std::tolower(c));
         if (a.find_first_of("abcdef") == std::string::npos) a = "3f800000";
       },
       "an example whose operands are not written as the row's are"},
      {"an example of a set of another part", I, kFadd,
       [](Json& o) { o["examples"][0]["index"] = 2048; },
       "an example of operand set 2048, which its part does not hold"},
      {"a stopped example where none stopped", I, kFadd,
       [](Json& o) {
         o["examples"][0]["group"] = "stopped";
         o["examples"][0]["reason"] = "no answer";
       },
       "an example of a group its counts hold no set of"},
      {"a verdict of another group", I, kFadd,
       [](Json& o) { o["examples"][0]["verdict"] = "1 ulp"; },
       "an example without the verdict of its group"},
      {"a distance that is not the results'", O, kAddition,
       [](Json& o) { o["examples"][0]["units"] = 5; },
       "an example whose distance is not its results'"},
      {"an interrupted run", I, kSummary, [](Json& o) { o["interrupted"] = true; },
       "the run was interrupted"},
      {"a summary of other counts", I, kSummary,
       [](Json& o) { o["results"] = o["results"].get<int>() + 1; },
       "a summary whose counts are not those of its rows"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const std::vector<std::string> lines = PartLines(1, 2, fault.form);
    ASSERT_EQ(ReadError(Text(lines)), "");
    const std::string error = ReadError(Text(Changed(lines, fault.line, fault.change)));
    EXPECT_NE(error.find(fault.expected), std::string::npos) << error;
  }
}

TEST(ReportMergeTest, APartThatIsNoWholeReportIsRefusedByItsLine) {
  std::vector<std::string> lines = PartLines(2, 2);
  EXPECT_EQ(ReadError(""), "empty, not a report of --compare --json");
  EXPECT_EQ(ReadError("not json\n"), "line 1: not a JSON object");
  EXPECT_EQ(ReadError(Text({lines[kFadd]})), "line 1: not the header of a comparison's report");
  EXPECT_EQ(ReadError(Text({lines.begin(), lines.end() - 1})),
            "the report ends before its summary: its run did not end");
  EXPECT_EQ(ReadError(Text(lines) + lines.back() + "\n"),
            "line " + std::to_string(lines.size() + 1) + ": a line after the summary");
  // A file without line ends (/dev/zero) ends at the limit, not when memory runs out.
  EXPECT_EQ(ReadError(lines[0] + "\n" + std::string(kLongestReportLine + 1, '\0')),
            "line 2: longer than 65536 characters");
  lines.erase(lines.begin() + 2);  // fstp m64 in no part
  EXPECT_EQ(ReadError(Text(lines)), "line 3: the row 'fstp m64' is missing");
}

// A run stopped early writes a summary that says so; its part cannot stand for its share.
TEST(ReportMergeTest, AnInterruptedPartIsRefused) {
  class StopAtOnce final : public StopRequest {
   public:
    bool Requested() const override { return true; }
  } stop;
  CompareOptions options = testing::SpoiltOptions(ComparisonForm::Operations, 3000, 1);
  options.json = true;
  options.shard = {2, 2};
  options.stop = &stop;
  EXPECT_EQ(ReadError(testing::RunSpoiltComparison(options).out),
            "line 2: the run was interrupted: 0 of 24 rows done");
}

TEST(ReportMergeTest, PartsOfAnotherRunOrNotEachOnceAreRefusedByTheirFiles) {
  const auto I = ComparisonForm::Instructions;
  const std::vector<std::string> first = PartLines(1, 2), second = PartLines(2, 2);
  EXPECT_EQ(MergeError({first, second}), "");
  const auto seed12 = Changed(second, kHeader, [](Json& o) { o["seed"] = 12; });
  EXPECT_EQ(MergeError({first, seed12}), "p2.json: its seed 12 is not p1.json's 11");
  const auto version = Changed(second, kHeader, [](Json& o) { o["version"] = "9.8.8"; });
  EXPECT_EQ(MergeError({first, version}), "p2.json: its version '9.8.8' is not p1.json's '9.8.7'");
  EXPECT_EQ(MergeError({first, PartLines(2, 2, I, 4000)}),
            "p2.json: its sets per row 4000 is not p1.json's 3000");
  EXPECT_EQ(MergeError({first, PartLines(2, 3)}),
            "p2.json: its number of parts 3 is not p1.json's 2");
  EXPECT_EQ(MergeError({PartLines(2, 2, ComparisonForm::Operations), second}),
            "p2.json: its comparison instructions is not p1.json's operations");
  EXPECT_EQ(MergeError({first, first}), "p2.json: part 1 of 2, as p1.json is");
  EXPECT_EQ(MergeError({first}), "part 2 of 2 is missing");
  EXPECT_EQ(MergeError({PartLines(1, 4), PartLines(3, 4)}), "parts 2 and 4 of 4 are missing");
  EXPECT_EQ(MergeError({PartLines(4, 64)}), "parts 1, 2, 3, 5, 6 and 58 more of 64 are missing");
  // FISTTP's row is one a run leaves out where the processor lacks it: alone it passes, and
  // beside a part that holds it the parts are of other rows.
  std::vector<std::string> withoutFisttp = second;
  const auto fisttp = std::find_if(
      withoutFisttp.begin(), withoutFisttp.end(),
      [](const auto& line) { return line.find("\"fisttp m64\"") != std::string::npos; });
  ASSERT_NE(fisttp, withoutFisttp.end());
  const Json row = Json::parse(*fisttp);
  withoutFisttp.erase(fisttp);
  withoutFisttp = Changed(withoutFisttp, kSummary, [&](Json& o) {
    o["rows"] = o["rows"].get<int>() - 1;
    o["rows_done"] = o["rows"];
    o["rows_within"] = o["rows_within"].get<int>() - (row["within"].get<bool>() ? 1 : 0);
    o["results"] = o["results"].get<int>() - row["sets"].get<int>();
    for (const char* count : {"identical", "one_unit", "makers_choice", "further", "stopped"}) {
      o[count] = o[count].get<int>() - row[count].get<int>();
    }
  });
  EXPECT_EQ(MergeError({withoutFisttp, PartLines(1, 2)}),
            "p2.json: its row 'fisttp m64' is not in p1.json");
  EXPECT_EQ(MergeError({first, withoutFisttp}),
            "p2.json: the row 'fisttp m64' of p1.json is not there");
}

// Processors are named each once, by the whole name: one whose name begins another's is
// another processor. Texts from a part reach the terminal escaped, and the picture as XML.
TEST(ReportMergeTest, TheProcessorsAreNamedWholeAndEveryPartsTextEscaped) {
  auto withProcessor = [](std::vector<std::string> lines, const char* processor) {
    return Changed(std::move(lines), kHeader, [&](Json& o) { o["processor"] = processor; });
  };
  std::vector<ReadReport> parts = {Read(withProcessor(PartLines(1, 3), "Xeon Gold 6248")),
                                   Read(withProcessor(PartLines(2, 3), "Xeon Gold 624")),
                                   Read(withProcessor(PartLines(3, 3), "Xeon Gold 6248"))};
  const std::vector<std::string> names = {"a", "b", "c"};
  ReadReport whole;
  ASSERT_EQ(MergeReports(parts, names, whole), "");
  EXPECT_EQ(whole.header.processor, "Xeon Gold 6248; Xeon Gold 624");

  parts[1] = Read(withProcessor(PartLines(2, 3), "\x1b]0;owned\x07<svg>&\xc3\xbf"));
  ASSERT_EQ(MergeReports(parts, names, whole), "");
  std::ostringstream text;
  const std::unique_ptr<ComparisonReport> report = TextReport(text);
  report->WriteHeader(whole.header);
  EXPECT_EQ(Lines(text.str())[1], "cpu: Xeon Gold 6248; \\x1b]0;owned\\x07<svg>&\\xc3\\xbf");
  std::ostringstream picture;
  WriteAgreementPicture(picture, whole.header, {});
  const std::string svg = picture.str();
  EXPECT_NE(svg.find("cpu: Xeon Gold 6248; \\x1b]0;owned\\x07&lt;svg&gt;&amp;\\xc3\\xbf</text>"),
            std::string::npos)
      << svg;
  for (const char c : svg) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
}

}  // namespace
}  // namespace torvanix
