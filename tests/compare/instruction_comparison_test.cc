// The random comparison of two units' instructions: the x87 against the software unit, the
// same operands from the same seed, and a faulty or trapping unit found out and gone past.
#include "compare/instruction_comparison.h"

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
// Every instruction and control word of the comparison, 10^5 operand sets each.
TEST(InstructionCompareTest, TheX87AndTheSoftwareUnitStayWithinWhatRealUnitsGive) {
  UnguardedRun guard;
  const int count = testing::SampleCount(100000, 1000000);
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
    InstructionEntry step;
    bool within;
  };
  const Remainder remainders[] = {{"63 bits", testing::RemainderOfLongSteps, true},
                                  {"31 bits", testing::RemainderOfShortSteps, false}};
  for (const Remainder& remainder : remainders) {
    SCOPED_TRACE(remainder.what);
    InstructionTable table = SoftInstructionTable();
    table.entries[static_cast<std::size_t>(Instruction::PartialRemainder)] = remainder.step;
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
    const InstructionTable faulty =
        testing::Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>);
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
  const InstructionTable faulty =
      testing::Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>);
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(faulty, SoftInstructionTable(), 2000, 3, guard);
  std::ostringstream report;
  WriteComparison(report, tallies, faulty, SoftInstructionTable());
  for (const ComparisonTally& tally : tallies) {
    // Held at 53 bits, the addition fails under every control word but the 53 bits' own.
    const bool spoilt = tally.instruction == Instruction::Add &&
                        (tally.control & ControlWord::kPrecisionField) != ControlWord::kPrecision53;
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
                             " against software: 58 of 63 instructions within what real units "
                             "give\n"))
      << text;
}

void SquareRootThatIsIllegal(X87Frame&) {
  testing::ExecuteIllegalInstruction();
}

TEST(InstructionCompareTest, AnInstructionThatTrapsCountsAsStoppedAndTheRunGoesOn) {
  SignalGuard guard(std::chrono::seconds(1));
  const InstructionTable faulty = testing::Spoilt(Instruction::SquareRoot, SquareRootThatIsIllegal);
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(faulty, SoftInstructionTable(), 50, 5, guard);
  for (const ComparisonTally& tally : tallies) {
    const bool spoilt = tally.instruction == Instruction::SquareRoot;
    EXPECT_EQ(tally.stopped, spoilt ? 50 : 0);
    EXPECT_EQ(WithinAllowance(tally), !spoilt);
  }
}

// The comparison under a watchdog far shorter than a batch of the slower instructions, so that
// it stops sets all along them: every set is counted once, either as what the unguarded run
// found for it or as stopped, and the stopped ones are kept as examples with their operands.
TEST(InstructionCompareTest, StopsAllAlongTheBatchesLeaveEveryCountExact) {
  const int count = 20000;
  UnguardedRun unguarded;
  const std::vector<ComparisonTally> whole =
      CompareInstructions(testing::SoundTable(), SoftInstructionTable(), count, 9, unguarded);
  SignalGuard guard(std::chrono::microseconds(100));
  const std::vector<ComparisonTally> raced =
      CompareInstructions(testing::SoundTable(), SoftInstructionTable(), count, 9, guard);
  ASSERT_EQ(raced.size(), whole.size());
  std::int64_t stopped = 0;
  for (std::size_t i = 0; i < raced.size(); ++i) {
    const ComparisonTally& r = raced[i];
    const ComparisonTally& w = whole[i];
    SCOPED_TRACE(ProbeName(r.instruction, r.control));
    EXPECT_EQ(r.identical + r.oneUnit + r.makersChoice + r.further + r.stopped, count);
    EXPECT_LE(r.identical, w.identical);
    EXPECT_LE(r.oneUnit, w.oneUnit);
    EXPECT_LE(r.makersChoice, w.makersChoice);
    EXPECT_LE(r.further, w.further);
    EXPECT_EQ(w.identical - r.identical + w.oneUnit - r.oneUnit + w.makersChoice - r.makersChoice +
                  w.further - r.further,
              r.stopped);
    // Sound units leave nothing beyond the allowance: the examples are the first stopped sets.
    ASSERT_TRUE(WithinAllowance(w));
    EXPECT_EQ(r.examples.size(), std::min<std::size_t>(r.stopped, kComparedExamples));
    for (const ComparedCase& example : r.examples) EXPECT_EQ(example.end, GuardedEnd::NoAnswer);
    stopped += r.stopped;
  }
  EXPECT_GT(stopped, 0) << "the watchdog never went off";
}

}  // namespace
}  // namespace torvanix
