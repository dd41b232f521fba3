// --check: the report on this machine against its stored copy, and units that miss.
#include "selftest/check_mode.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/types.h"
#include "fpu/float_unit.h"
#include "support/float_units.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::Lines;

struct Report {
  int status;
  std::string text;
};

Report RunCheck(const FloatUnit& unit, bool verbose) {
  std::ostringstream out;
  const int status = RunCheckMode(out, unit, verbose);
  return {status, out.str()};
}

// The case name of every FAIL line: the text before the first two blanks.
std::vector<std::string> FailedNames(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(text)) {
    if (line.ends_with("  FAIL") || line.find("  FAIL  ") != std::string::npos) {
      names.push_back(line.substr(0, line.find("  ")));
    }
  }
  return names;
}

std::string StoredReport() {
  std::ifstream in(TORVANIX_SELFTEST_DATA "/check_expected.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CheckModeTest, ReportOnThisMachineMatchesTheStoredCopy) {
  const std::string stored = StoredReport();
  ASSERT_FALSE(stored.empty()) << "the stored copy was not found";
  const Report report = RunCheck(testing::TestFloatUnit(), false);
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.text, stored);
  EXPECT_EQ(RunCheck(testing::TestFloatUnit(), false).text, report.text)
      << "a second run is the same";
}

// Verbose adds the difference to the seven accuracy lines only; cosine and tangent miss
// their references by one unit in the last place and still pass.
TEST(CheckModeTest, VerboseAddsTheAccuracyDifferences) {
  const std::vector<std::string> plain = Lines(RunCheck(testing::TestFloatUnit(), false).text);
  const std::vector<std::string> verbose = Lines(RunCheck(testing::TestFloatUnit(), true).text);
  ASSERT_EQ(verbose.size(), plain.size());
  const char* differences[] = {
      " 0", " 1.110223024625157D-16", " 2.220446049250313D-16", " 0", " 0", " 0", " 0"};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(verbose[i], plain[i] + "  difference" + differences[i]);
  }
  for (std::size_t i = 7; i < plain.size(); ++i) EXPECT_EQ(verbose[i], plain[i]);
}

// One unit in the last place high, but only for the given operands.
Double ArctangentOfOneHigh(Double x) {
  const Double value = testing::TestFloatUnit().ArctangentDouble(x);
  return x == 1 ? DoubleFromBits(DoubleBits(value) + 1) : value;
}
Double PowerOfBaseTwentyHigh(Double x, Double y) {
  const Double value = testing::TestFloatUnit().PowerDouble(x, y);
  return y == 20 ? DoubleFromBits(DoubleBits(value) + 1) : value;
}

TEST(CheckModeTest, AMissedCaseFailsItsLineAndTheStatus) {
  struct Miss {
    const char* what;
    void (*spoil)(FloatUnit& unit);
    std::vector<std::string> failed;
    const char* wrongResult;  // the pattern the FAIL line shows
    const char* summary;
  };
  const Miss misses[] = {
      // Within the accuracy check's tolerance, but not the bit-exact edge case.
      {"atan 1",
       [](FloatUnit& u) { u.ArctangentDouble = ArctangentOfOneHigh; },
       {"atan 1"},
       "3FE921FB54442D19",
       "82 passed, 1 failed"},
      // 16384 away: the accuracy check fails too.
      {"9.99 ^ 20",
       [](FloatUnit& u) { u.PowerDouble = PowerOfBaseTwentyHigh; },
       {"self-test power", "9.99 ^ 20"},
       "4415412427B83F21",
       "81 passed, 2 failed"},
  };
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.what);
    FloatUnit unit = testing::TestFloatUnit();
    miss.spoil(unit);
    const Report report = RunCheck(unit, true);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(FailedNames(report.text), miss.failed);
    for (const std::string& line : Lines(report.text)) {
      if (line.starts_with(miss.failed.back() + " ")) {
        EXPECT_NE(line.find(miss.wrongResult), std::string::npos) << line;
      }
    }
    EXPECT_EQ(Lines(report.text).back(), miss.summary);
  }
}

TEST(CheckModeTest, APowerMissPrintsItsDifference) {
  FloatUnit unit = testing::TestFloatUnit();
  unit.PowerDouble = PowerOfBaseTwentyHigh;
  const std::vector<std::string> lines = Lines(RunCheck(unit, true).text);
  EXPECT_TRUE(lines[6].ends_with("  FAIL  difference 16384")) << lines[6];
}

}  // namespace
}  // namespace torvanix
