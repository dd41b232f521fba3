// --compare as a whole, on the software unit against copies of it with one operation or
// instruction spoilt, so that it runs on every machine: the report the same whatever the
// number of threads, the parts of --shard joined by --merge into the report of one run, its
// JSON read back, a run asked to stop, the exhaustive run over a narrowed span, the picture.
#include "compare_report/compare_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/report_merge.h"
#include "report/report_text.h"
#include "support/spoilt_comparison.h"
#include "support/stop_after.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::Lines;

using testing::RunReport;
using testing::SpoiltUnits;

RunReport RunComparison(const CompareOptions& options) {
  return testing::RunSpoiltComparison(options);
}

CompareOptions Options(ComparisonForm form, std::uint64_t count, int jobs) {
  return testing::SpoiltOptions(form, count, jobs);
}

constexpr ComparisonForm kForms[] = {ComparisonForm::Operations, ComparisonForm::Instructions,
                                     ComparisonForm::Exhaustive};

TEST(CompareModeTest, TheReportIsTheSameWhateverTheNumberOfThreads) {
  for (const ComparisonForm form : kForms) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(static_cast<int>(form) * 2 + json);
      CompareOptions one = Options(form, 3000, 1), four = Options(form, 3000, 4);
      one.json = four.json = json;
      const RunReport first = RunComparison(one);
      // The spoilt rows lie beyond the allowance; the root one unit low does not.
      EXPECT_EQ(first.status, form == ComparisonForm::Exhaustive ? 0 : 1);
      EXPECT_EQ(RunComparison(four).out, first.out);
    }
  }
}

TEST(CompareModeTest, TheHeaderNamesTheUnitsTheProcessorTheCountAndTheSeed) {
  const std::vector<std::string> lines =
      Lines(RunComparison(Options(ComparisonForm::Operations, 100, 2)).out);
  EXPECT_EQ(lines[0],
            "the spoilt against the software unit: 100 random operand sets per "
            "operation, seed 11");
  EXPECT_EQ(lines[1], "cpu: TestVendor, a test processor");
  const RunReport exhaustive = RunComparison(Options(ComparisonForm::Exhaustive, 0, 2));
  EXPECT_TRUE(exhaustive.out.starts_with(
      "the spoilt against the software unit: every Single operand of square root, 196731 in all\n"))
      << exhaustive.out;
}

bool WithoutTruncatingStores(Instruction instruction) {
  return instruction != Instruction::StoreTruncated64;
}

// A unit without FISTTP, as before SSE3: the comparison leaves its row out and the rest pass.
TEST(CompareModeTest, AnInstructionTheUnitLacksHasNoRow) {
  InstructionTable withoutFisttp = SoftInstructionTable();
  withoutFisttp.Supports = WithoutTruncatingStores;
  const CompareUnits units{SoftwareFloatUnit(), SoftwareFloatUnit(), withoutFisttp,
                           SoftInstructionTable()};
  std::ostringstream out, err;
  testing::NoClock clock;
  UnguardedRun guard;
  CompareOptions options = Options(ComparisonForm::Instructions, 100, 2);
  EXPECT_EQ(RunCompareMode(out, err, units, guard, clock, options), 0) << out.str();
  const std::size_t rows = ComparedInstructions().size();
  EXPECT_EQ(out.str().find("fisttp m64"), std::string::npos) << out.str();
  EXPECT_TRUE(out.str().ends_with(": " + std::to_string(rows - 1) + " of " +
                                  std::to_string(rows - 1) +
                                  " instructions within what real units give\n"))
      << out.str();
}

// The examples of a row: within the allowance one a unit apart, beyond it the nearest and
// the furthest, each with the line of --eval that repeats it.
TEST(CompareModeTest, EveryExampleIsFollowedByTheEvalLineThatRepeatsIt) {
  CompareOptions options = Options(ComparisonForm::Operations, 20000, 3);
  options.only = "addition";
  const std::vector<std::string> lines = Lines(RunComparison(options).out);
  ASSERT_GE(lines.size(), 6U);
  EXPECT_TRUE(lines[3].starts_with("addition        Single ")) << lines[3];
  std::size_t examples = 0;
  for (std::size_t i = 4; i < lines.size() && lines[i].starts_with("    a "); i += 2) {
    ++examples;
    const std::string& example = lines[i];
    const std::string a = example.substr(6, 8), b = example.substr(18, 8);
    EXPECT_EQ(lines[i + 1], "      torvanix --eval addition " + a + " " + b);
  }
  EXPECT_EQ(examples, 2U) << "1 unit apart, and 3 units apart";
  EXPECT_TRUE(lines[4].ends_with("  1 unit apart")) << lines[4];
  EXPECT_TRUE(lines[6].ends_with("  3 units apart")) << lines[6];
}

// Four parts of a run, each as JSON, joined by --merge: the report one run of the whole
// gives, in text and in JSON, the examples included.
TEST(CompareModeTest, FourShardsMergedEqualOneRun) {
  for (const ComparisonForm form : kForms) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(static_cast<int>(form) * 2 + json);
      CompareOptions whole = Options(form, 5000, 2);
      whole.json = json;
      std::vector<ReadReport> parts(4);
      for (std::uint64_t part = 1; part <= 4; ++part) {
        CompareOptions options = Options(form, 5000, 3);
        options.json = true;
        options.shard = {part, 4};
        std::istringstream in(RunComparison(options).out);
        ASSERT_EQ(ReadJsonReport(in, parts[part - 1]), "");
      }
      ReadReport merged;
      const std::vector<std::string> names = {"p1", "p2", "p3", "p4"};
      ASSERT_EQ(MergeReports(parts, names, merged), "");
      std::ostringstream out;
      const std::unique_ptr<ComparisonReport> report = json ? JsonReport(out) : TextReport(out);
      report->WriteHeader(merged.header);
      for (const ComparisonRow& row : merged.rows) report->WriteRow(row);
      EXPECT_EQ(EndReport(*report, merged.header, merged.rows,
                          std::vector<bool>(merged.rows.size(), true), nullptr),
                form == ComparisonForm::Exhaustive ? 0 : 1);
      EXPECT_EQ(out.str(), RunComparison(whole).out);
    }
  }
}

// The JSON lines parse, hold the counts as numbers and the patterns as strings, and read
// back into rows that write the same report again.
TEST(CompareModeTest, TheJsonReadsBackIntoTheSameReport) {
  for (const ComparisonForm form : kForms) {
    SCOPED_TRACE(static_cast<int>(form));
    CompareOptions options = Options(form, 2000, 2);
    options.json = true;
    const std::string json = RunComparison(options).out;
    const std::vector<std::string> lines = Lines(json);
    for (const std::string& line : lines) {
      const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
      ASSERT_TRUE(object.is_object()) << line;
      if (!object.contains("sets")) continue;
      EXPECT_TRUE(object["identical"].is_number_unsigned()) << line;
      for (const auto& example : object["examples"]) {
        EXPECT_TRUE(example["a"].is_string()) << line;
        EXPECT_TRUE(example["eval"].get<std::string>().starts_with("torvanix --eval ")) << line;
      }
    }
    EXPECT_EQ(nlohmann::json::parse(lines.back())["interrupted"], false);
    std::istringstream in(json);
    ReadReport read;
    ASSERT_EQ(ReadJsonReport(in, read), "");
    std::ostringstream again;
    const std::unique_ptr<ComparisonReport> report = JsonReport(again);
    report->WriteHeader(read.header);
    for (const ComparisonRow& row : read.rows) report->WriteRow(row);
    EndReport(*report, read.header, read.rows, std::vector<bool>(read.rows.size(), true), nullptr);
    EXPECT_EQ(again.str(), json);
  }
}

TEST(CompareModeTest, AnInterruptedRunPrintsItsFinishedRowsAndSaysSo) {
  for (const bool json : {false, true}) {
    SCOPED_TRACE(json);
    testing::StopAfter stop(5);  // a block per row: five rows done
    CompareOptions options = Options(ComparisonForm::Operations, 1000, 1);
    options.json = json;
    const std::vector<std::string> whole = Lines(RunComparison(options).out);
    options.stop = &stop;
    const std::vector<std::string> lines = Lines(RunComparison(options).out);
    // The lines up to the sixth row are the whole run's; the summary follows them.
    const std::string sixth = json ? "{\"operation\":\"multiplication\",\"precision\":\"Double\""
                                   : "multiplication  Double";
    const auto end = std::find_if(whole.begin(), whole.end(),
                                  [&](const std::string& line) { return line.starts_with(sixth); });
    ASSERT_NE(end, whole.end());
    EXPECT_EQ(std::vector(lines.begin(), lines.end() - 1), std::vector(whole.begin(), end));
    if (json) {
      const nlohmann::json summary = nlohmann::json::parse(lines.back());
      EXPECT_EQ(summary["interrupted"], true);
      EXPECT_EQ(summary["rows_done"], 5);
      EXPECT_EQ(summary["rows"], 24);
    } else {
      EXPECT_TRUE(lines.back().ends_with(" further apart (interrupted: 5 of 24 rows done)"))
          << lines.back();
    }
  }
}

// Counts its looks and never says stop.
class CountingStop final : public StopRequest {
 public:
  bool Requested() const override {
    ++looks;
    return false;
  }
  mutable int looks = 0;
};

// A buffer that takes the header and then refuses every write, as a full disk does.
class FillingBuffer final : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    if (++written_ > 200) return traits_type::eof();
    return c;
  }

 private:
  int written_ = 0;
};

// A report that can no longer reach its reader stops the run at the row that failed.
TEST(CompareModeTest, AWriteThatFailsStopsTheRun) {
  const SpoiltUnits units;
  CountingStop counting;
  // Twenty blocks per row, 480 in all, one thread.
  CompareOptions options = Options(ComparisonForm::Operations, 20 * kOperationBlock, 1);
  options.stop = &counting;
  FillingBuffer full;
  std::ostream out(&full);
  std::ostringstream err;
  testing::NoClock clock;
  UnguardedRun guard;
  RunCompareMode(out, err, units.Compared(), guard, clock, options);
  EXPECT_FALSE(out.good());
  EXPECT_LT(counting.looks, 240) << "a look before each block, until the first row failed";
}

// The exhaustive run over a span narrowed to a few blocks finds exactly the operands of the
// spoilt square root, one unit low, the first of them among the examples.
TEST(CompareModeTest, TheExhaustiveRunFindsEverySpoiltOperand) {
  const RunReport run = RunComparison(Options(ComparisonForm::Exhaustive, 0, 3));
  const std::vector<std::string> lines = Lines(run.out);
  const std::uint64_t span = 3 * kExhaustiveBlock + 123;
  // Of the span from 3F800000, the patterns ending in 5A, every 256th from 5A on.
  const std::uint64_t spoilt = (span - 0x5A + 255) / 256;
  auto column = [](std::uint64_t count) {
    return std::string(10 - std::to_string(count).size(), ' ') + std::to_string(count);
  };
  EXPECT_EQ(lines[3], "square root     Single  " + column(span - spoilt) + "  " + column(spoilt) +
                          "           0  " + PadLeft(ShareText(span - spoilt, span), 8) + " %");
  EXPECT_EQ(lines[4], "    a 3F80005A  b -  spoilt 3F80002C  software 3F80002D  1 unit apart");
  EXPECT_EQ(lines[5], "      torvanix --eval 'square root' 3F80005A");
  EXPECT_EQ(run.status, 0) << "one unit is within the allowance";
}

TEST(CompareModeTest, ThePictureHasAStripPerRowAndABarPerBinWithSets) {
  CompareOptions options = Options(ComparisonForm::Instructions, 3000, 2);
  std::ostringstream picture;
  options.svg = &picture;
  RunComparison(options);
  const std::string svg = picture.str();
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg;
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  auto count = [&](const std::string& piece) {
    std::size_t found = 0;
    for (std::size_t at = svg.find(piece); at != std::string::npos; at = svg.find(piece, at + 1))
      ++found;
    return found;
  };
  const std::size_t rows = ComparedInstructions().size();
  EXPECT_EQ(count("<text x=\"8\" y=\""), 1 + rows) << "the title and a name per row";
  EXPECT_GT(count("<g><title>"), rows);
  EXPECT_EQ(count("<g>"), count("</g>"));
  EXPECT_NE(svg.find("\">fadd</text>"), std::string::npos);
}

}  // namespace
}  // namespace torvanix
