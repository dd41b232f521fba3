// What the comparison finds, the check finds: on each fault emulators are known for,
// simulated, every row that the random comparison of the instructions fails is a group that
// --check fails too, so that the second's run of a suite finds what the slow comparison does.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "compare/comparison_row.h"
#include "platform/signal_guard.h"
#include "probes/instruction_table.h"
#include "selftest/check_mode.h"
#include "support/comparison_run.h"
#include "support/faulty_tables.h"
#include "support/float_units.h"

namespace torvanix {
namespace {

// Operand sets per row: enough that each fault below meets the comparison many times.
constexpr std::uint64_t kSetsPerRow = 8192;
constexpr std::uint64_t kSeed = 7;

// Returns the names of the groups whose probes fail on table.
std::set<std::string> GroupsTheCheckFails(const InstructionTable& table) {
  SignalGuard guard(std::chrono::seconds(60));
  const CheckResults results = RunChecks(testing::TestFloatUnit(), table, guard, true);
  std::set<std::string> groups;
  for (const ProbeTally& tally : results.tallies) {
    if (tally.failed > 0) groups.insert(tally.mnemonic);
  }
  return groups;
}

TEST(WhatTheCheckFindsTest, EveryRowTheComparisonFailsFailsInTheCheckToo) {
  struct Fault {
    const char* what;
    InstructionTable table;
  };
  const Fault faults[] = {
      {"precision control ignored", testing::IgnoringPrecisionControl()},
      {"no flag ever set", testing::NeverSettingAFlag()},
      {"FSIN through a Double", testing::Spoilt(Instruction::Sine, testing::SineTo53Bits)},
      {"FBSTP refused",
       testing::Spoilt(Instruction::StorePackedDecimal, testing::StorePackedDecimalThatIsIllegal)},
      {"no C1 round-up bit", testing::NeverRoundingUp()},
      {"DE never raised", testing::NeverRaisingDenormal()},
      {"NaN payloads cut to 53 bits", testing::CuttingNaNPayloads()},
      {"FSCALE taking the second NaN",
       testing::Spoilt(Instruction::Scale, testing::ScaleTakingTheSecondNaN)},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    SignalGuard guard(std::chrono::seconds(60));
    const std::vector<ComparisonRow> rows = testing::CompareRows(
        testing::InstructionWorks(fault.table, SoftInstructionTable(), kSetsPerRow, kSeed), guard,
        4);
    std::set<std::string> failedRows;
    for (const ComparisonRow& row : rows) {
      if (!WithinAllowance(row)) failedRows.insert(row.name);
    }
    ASSERT_FALSE(failedRows.empty()) << "the comparison does not meet the fault";
    const std::set<std::string> failedGroups = GroupsTheCheckFails(fault.table);
    for (const std::string& name : failedRows) {
      EXPECT_TRUE(failedGroups.contains(name)) << name << " fails the comparison alone";
    }
  }
}

}  // namespace
}  // namespace torvanix
