// The random comparison of two units' instructions: the x87 against the software unit, the
// same operands from the same seed, and a faulty or trapping unit found out and gone past.
#include "probes/instruction_compare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "platform/signal_guard.h"
#include "support/faulty_tables.h"
#include "support/illegal_instruction.h"
#include "support/other_x87.h"
#include "support/sample_count.h"

namespace torvanix {
namespace {

#if TORVANIX_HAS_X87
TEST(InstructionCompareTest, TheX87AndTheSoftwareUnitStayWithinWhatRealUnitsGive) {
  UnguardedRun guard;
  const int count = testing::SampleCount(20000, 1000000);
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(X87InstructionTable(), SoftInstructionTable(), count, 1, guard);
  std::ostringstream report;
  WriteComparison(report, tallies, X87InstructionTable(), SoftInstructionTable());
  for (const ComparisonTally& tally : tallies) {
    EXPECT_TRUE(WithinAllowance(tally)) << report.str();
    EXPECT_EQ(tally.identical + tally.oneUnit + tally.makersChoice, count);
  }
}

#endif

// A remainder of 63-bit partial steps is another maker's FPREM, counted apart; one of
// 31-bit steps is beyond what any maker may choose, and only FPREM fails.
TEST(InstructionCompareTest, AnotherMakersPartialStepPassesAndATooShortOneFails) {
  UnguardedRun guard;
  struct Remainder {
    const char* what;
    ExtendedBits (*step)(ExtendedBits, ExtendedBits, bool&);
    bool within;
  };
  const Remainder remainders[] = {{"63 bits", testing::RemainderOfLongSteps, true},
                                  {"31 bits", testing::RemainderOfShortSteps, false}};
  for (const Remainder& remainder : remainders) {
    SCOPED_TRACE(remainder.what);
    InstructionTable table = SoftInstructionTable();
    table.PartialRemainder = remainder.step;
    const std::vector<ComparisonTally> tallies =
        CompareInstructions(table, SoftInstructionTable(), 2000, 9, guard);
    std::ostringstream report;
    WriteComparison(report, tallies, table, SoftInstructionTable());
    for (const ComparisonTally& tally : tallies) {
      const bool fprem = tally.instruction == Instruction::PartialRemainder;
      EXPECT_EQ(WithinAllowance(tally), !fprem || remainder.within) << report.str();
      if (fprem) {
        EXPECT_GT(tally.makersChoice, 0) << report.str();
        EXPECT_EQ(tally.further > 0, !remainder.within) << report.str();
      }
    }
  }
}

TEST(InstructionCompareTest, TheSameSeedDrawsTheSameOperands) {
  UnguardedRun guard;
  const auto text = [&](std::uint64_t seed) {
    const InstructionTable faulty = testing::Spoilt(&InstructionTable::Add, testing::AddTo53Bits);
    std::ostringstream report;
    WriteComparison(report, CompareInstructions(faulty, SoftInstructionTable(), 500, seed, guard),
                    faulty, SoftInstructionTable());
    return report.str();
  };
  EXPECT_EQ(text(7), text(7));
  EXPECT_NE(text(7), text(8));  // the examples of the faulty addition differ
}

TEST(InstructionCompareTest, AFaultyAdditionIsReportedWithItsFirstCases) {
  UnguardedRun guard;
  const InstructionTable faulty = testing::Spoilt(&InstructionTable::Add, testing::AddTo53Bits);
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(faulty, SoftInstructionTable(), 2000, 3, guard);
  std::ostringstream report;
  WriteComparison(report, tallies, faulty, SoftInstructionTable());
  for (const ComparisonTally& tally : tallies) {
    const bool spoilt = tally.instruction == Instruction::Add;
    EXPECT_EQ(WithinAllowance(tally), !spoilt) << report.str();
    if (spoilt) {
      EXPECT_EQ(tally.examples.size(), kComparedExamples);
    }
  }
  const std::string text = report.str();
  const std::size_t fadd = text.find("\nfadd ");
  ASSERT_NE(fadd, std::string::npos) << text;
  const std::string faddLine = text.substr(fadd + 1, text.find('\n', fadd + 1) - fadd - 1);
  EXPECT_TRUE(faddLine.ends_with("  FAIL")) << faddLine;
  EXPECT_EQ(text.find("FAIL"), fadd + faddLine.size() - 3) << "only the addition fails";
  EXPECT_TRUE(text.ends_with(std::string(faulty.name) +
                             " against software: 13 of 14 instructions within what real units "
                             "give\n"))
      << text;
}

ExtendedBits SquareRootThatIsIllegal(ExtendedBits) {
  testing::ExecuteIllegalInstruction();
}

TEST(InstructionCompareTest, AnInstructionThatTrapsCountsAsStoppedAndTheRunGoesOn) {
  SignalGuard guard(std::chrono::seconds(1));
  const InstructionTable faulty =
      testing::Spoilt(&InstructionTable::SquareRoot, SquareRootThatIsIllegal);
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(faulty, SoftInstructionTable(), 50, 5, guard);
  for (const ComparisonTally& tally : tallies) {
    const bool spoilt = tally.instruction == Instruction::SquareRoot;
    EXPECT_EQ(tally.stopped, spoilt ? 50 : 0);
    EXPECT_EQ(WithinAllowance(tally), !spoilt);
  }
}

}  // namespace
}  // namespace torvanix
