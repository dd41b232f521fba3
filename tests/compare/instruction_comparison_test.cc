// The random comparison of two units' instructions: the x87 against the software unit, the
// same operands from the same seed, and a faulty or trapping unit found out and gone past.
#include "compare/instruction_comparison.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/signal_guard.h"
#include "support/comparison_run.h"
#include "support/faulty_tables.h"
#include "support/illegal_instruction.h"
#include "support/other_x87.h"
#include "support/sample_count.h"

namespace torvanix {
namespace {

using testing::CompareRows;
using testing::InstructionWorks;
using testing::RowsText;

#if TORVANIX_HAS_X87
// Every instruction and control word of the comparison, 10^5 operand sets each.
TEST(InstructionCompareTest, TheX87AndTheSoftwareUnitStayWithinWhatRealUnitsGive) {
  UnguardedRun guard;
  const int count = testing::SampleCount(100000, 1000000);
  const std::vector<ComparisonRow> rows = CompareRows(
      InstructionWorks(X87InstructionTable(), SoftInstructionTable(), count, 1), guard, 4);
  for (const ComparisonRow& row : rows) {
    EXPECT_TRUE(WithinAllowance(row)) << RowsText(rows);
    EXPECT_EQ(row.counts.identical + row.counts.oneUnit + row.counts.makersChoice, count);
  }
}
#endif

// A remainder of 63-bit partial steps is another maker's FPREM, counted apart; one of
// 31-bit steps is beyond what any maker may choose, and only FPREM fails.
TEST(InstructionCompareTest, AnotherMakersPartialStepPassesAndATooShortOneFails) {
  UnguardedRun guard;
  struct Remainder {
    const char* what;
    InstructionEntry step;
    bool within;
  };
  const Remainder remainders[] = {{"63 bits", testing::RemainderOfLongSteps, true},
                                  {"31 bits", testing::RemainderOfShortSteps, false}};
  for (const Remainder& remainder : remainders) {
    SCOPED_TRACE(remainder.what);
    InstructionTable table = SoftInstructionTable();
    table.entries[static_cast<std::size_t>(Instruction::PartialRemainder)] = remainder.step;
    const std::vector<ComparisonRow> rows =
        CompareRows(InstructionWorks(table, SoftInstructionTable(), 2000, 9), guard);
    for (const ComparisonRow& row : rows) {
      const bool fprem = row.name == "fprem";
      EXPECT_EQ(WithinAllowance(row), !fprem || remainder.within) << RowsText(rows);
      if (fprem) {
        EXPECT_GT(row.counts.makersChoice, 0U) << RowsText(rows);
        EXPECT_EQ(row.counts.further > 0, !remainder.within) << RowsText(rows);
      }
    }
  }
}

// An addition that rounds to 53 bits: its rows fail, each with its two nearest and two
// furthest cases beyond the allowance, of distinct distances, each written with its distance
// and verdict and the --eval line that repeats it; only those rows fail (every control word
// but the 53 bits' own), and the same seed gives the same report.
TEST(InstructionCompareTest, AFaultyAdditionIsReportedWithItsNearestAndFurthestCases) {
  UnguardedRun guard;
  const InstructionTable faulty =
      testing::Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>);
  auto rows = [&](std::uint64_t seed) {
    return CompareRows(InstructionWorks(faulty, SoftInstructionTable(), 2000, seed), guard);
  };
  const ReportHeader header =
      testing::HeaderNaming(ComparisonForm::Instructions, "faulty", "software");
  const std::string report = RowsText(rows(3), header);
  EXPECT_EQ(report, RowsText(rows(3), header));
  EXPECT_NE(report, RowsText(rows(4), header));
  for (const ComparisonRow& row : rows(3)) {
    const bool spoilt =
        row.name == "fadd" || (row.name.starts_with("fadd/") && row.name != "fadd/pc53");
    EXPECT_EQ(WithinAllowance(row), !spoilt) << row.name << "\n" << report;
    if (!spoilt) continue;
    const auto& entries = row.examples.Entries();
    ASSERT_EQ(entries.size(), 4U) << report;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      EXPECT_EQ(entries[i].group, ExampleGroup::Beyond);
      EXPECT_EQ(entries[i].value.verdict, "FAIL");
      if (i > 0) {
        EXPECT_LT(entries[i - 1].units, entries[i].units);
      }
    }
    const std::string nearest = "  " + DistanceText(entries[0].units) +
                                ", FAIL\n      torvanix --eval " + row.name + " " +
                                entries[0].value.a + " " + entries[0].value.b + "\n";
    EXPECT_NE(report.find(nearest), std::string::npos) << report;
  }
}

void SquareRootThatIsIllegal(X87Frame&) {
  testing::ExecuteIllegalInstruction();
}

TEST(InstructionCompareTest, AnInstructionThatTrapsCountsAsStoppedAndTheRunGoesOn) {
  SignalGuard guard(std::chrono::seconds(1));
  const InstructionTable faulty = testing::Spoilt(Instruction::SquareRoot, SquareRootThatIsIllegal);
  const std::vector<ComparisonRow> rows =
      CompareRows(InstructionWorks(faulty, SoftInstructionTable(), 50, 5), guard, 3);
  for (const ComparisonRow& row : rows) {
    const bool spoilt = row.name.starts_with("fsqrt");
    EXPECT_EQ(row.counts.stopped, spoilt ? 50U : 0U);
    EXPECT_EQ(WithinAllowance(row), !spoilt);
    if (spoilt) {
      ASSERT_EQ(row.examples.Entries().size(), 1U) << "one stopped case per reason";
      EXPECT_EQ(row.examples.Entries()[0].value.tested, "illegal instruction");
      EXPECT_EQ(row.examples.Entries()[0].index, 0U) << "the first one";
    }
  }
}

// The comparison under a watchdog far shorter than a block of the slower instructions, so
// that it stops sets all along them: every set is counted once, either as what the
// unguarded run found for it or as stopped, and one stopped case is kept with its operands.
TEST(InstructionCompareTest, StopsAllAlongTheBlocksLeaveEveryCountExact) {
  const std::uint64_t count = 20000;
  UnguardedRun unguarded;
  const std::vector<ComparisonRow> whole = CompareRows(
      InstructionWorks(testing::SoundTable(), SoftInstructionTable(), count, 9), unguarded);
  SignalGuard guard(std::chrono::microseconds(100));
  const std::vector<ComparisonRow> raced = CompareRows(
      InstructionWorks(testing::SoundTable(), SoftInstructionTable(), count, 9), guard, 2);
  ASSERT_EQ(raced.size(), whole.size());
  std::uint64_t stopped = 0;
  for (std::size_t i = 0; i < raced.size(); ++i) {
    const RowCounts& r = raced[i].counts;
    const RowCounts& w = whole[i].counts;
    SCOPED_TRACE(raced[i].name);
    EXPECT_EQ(r.Total(), count);
    EXPECT_LE(r.identical, w.identical);
    EXPECT_LE(r.oneUnit, w.oneUnit);
    EXPECT_LE(r.makersChoice, w.makersChoice);
    EXPECT_LE(r.further, w.further);
    EXPECT_EQ(w.identical - r.identical + w.oneUnit - r.oneUnit + w.makersChoice - r.makersChoice +
                  w.further - r.further,
              r.stopped);
    ASSERT_TRUE(WithinAllowance(whole[i]));
    std::size_t stoppedExamples = 0;
    for (const auto& entry : raced[i].examples.Entries()) {
      if (entry.group != ExampleGroup::Stopped) continue;
      ++stoppedExamples;
      EXPECT_EQ(entry.value.tested, "no answer");
      EXPECT_FALSE(entry.value.a.empty());
    }
    EXPECT_EQ(stoppedExamples, r.stopped > 0 ? 1U : 0U);
    stopped += r.stopped;
  }
  EXPECT_GT(stopped, 0U) << "the watchdog never went off";
}

// As an operation's, each block of an instruction's row draws from a generator of its own:
// no two blocks of a row, and no blocks of seeds and numbers swapped, draw the same operands.
TEST(InstructionCompareTest, EveryBlockOfEverySeedDrawsOperandsOfItsOwn) {
  for (const ComparedInstruction compared :
       {ComparedInstruction{Instruction::Add}, ComparedInstruction{Instruction::Sine},
        *ComparedInstructionNamed("fsqrt/rc-up")}) {
    SCOPED_TRACE(ProbeName(compared.instruction, compared.control));
    auto bins = [&](std::uint64_t seed, std::uint64_t block) {
      const std::unique_ptr<RowWork> work = RandomInstructionRow(
          SoftInstructionTable(), SoftInstructionTable(), compared, 4 * kInstructionBlock, seed);
      return testing::BlockBins(*work, block);
    };
    EXPECT_EQ(bins(1, 2), bins(1, 2));
    EXPECT_NE(bins(1, 0), bins(1, 1));
    EXPECT_NE(bins(1, 2), bins(2, 1));
    EXPECT_NE(bins(3, 3), bins(0, 0));
  }
}

}  // namespace
}  // namespace torvanix
