// The probe table against this machine's x87 and the software unit, and faulty tables that
// must fail exactly the probes of the instruction they spoil.
#include "probes/probe_runner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "probes/probe_report.h"
#include "support/faulty_tables.h"

namespace torvanix {
namespace {

std::vector<ProbeOutcome> RunAll(const InstructionTable& table) {
  UnguardedRun guard;
  return RunProbes(table, InstructionProbes(), guard);
}

// Every probe line that is not exact, for the failure message.
std::string NotExact(const std::vector<ProbeOutcome>& outcomes) {
  std::vector<ProbeOutcome> shown;
  for (const ProbeOutcome& outcome : outcomes) {
    if (outcome.verdict != Verdict::Exact) shown.push_back(outcome);
  }
  std::ostringstream text;
  WriteProbeLines(text, shown);
  return text.str();
}

#if TORVANIX_HAS_X87
TEST(ProbeTableTest, ThisMachinesX87PassesEveryProbeAndIsOffOnlyInThePrimitives) {
  const std::vector<ProbeOutcome> outcomes = RunAll(X87InstructionTable());
  for (const ProbeOutcome& outcome : outcomes) {
    EXPECT_NE(outcome.verdict, Verdict::Failed) << NotExact(outcomes);
    if (outcome.verdict == Verdict::OneUnit) {
      EXPECT_TRUE(ShapeOf(outcome.probe->instruction).primitive) << outcome.probe->note;
    }
  }
}

#endif

TEST(ProbeTableTest, TheSoftwareUnitGivesEveryExpectedResultExactly) {
  const std::vector<ProbeOutcome> outcomes = RunAll(SoftInstructionTable());
  for (const ProbeOutcome& outcome : outcomes) {
    EXPECT_EQ(outcome.verdict, Verdict::Exact) << NotExact(outcomes);
  }
}

// A primitive passes with either neighbour of its correctly rounded result, whichever a
// real unit gives; an instruction that rounds exactly passes with its own result only.
TEST(ProbeRunnerTest, OnlyThePrimitivesPassOneUnitAwayAndOnlyOne) {
  const ProbeResult expected{{0xC90FDAA22168C235, 0x3FFE}, {0x8000000000000000, 0x3FFF}, 0};
  const InstructionProbe tangent{Instruction::PartialTangent, {}, {}, expected, "tangent"};
  const InstructionProbe addition{Instruction::Add, {}, {}, expected, "addition"};
  const auto Moved = [&](std::int64_t units) {
    ProbeResult result = expected;
    result.value.significand += static_cast<std::uint64_t>(units);
    return result;
  };
  EXPECT_EQ(JudgeProbe(tangent, Moved(0)), Verdict::Exact);
  EXPECT_EQ(JudgeProbe(tangent, Moved(1)), Verdict::OneUnit);
  EXPECT_EQ(JudgeProbe(tangent, Moved(-1)), Verdict::OneUnit);
  EXPECT_EQ(JudgeProbe(tangent, Moved(2)), Verdict::Failed);
  EXPECT_EQ(JudgeProbe(addition, Moved(0)), Verdict::Exact);
  EXPECT_EQ(JudgeProbe(addition, Moved(1)), Verdict::Failed);
  EXPECT_EQ(JudgeProbe(addition, Moved(-1)), Verdict::Failed);
}

// FPREM that never gets anywhere and always reports a partial remainder.
ExtendedBits RemainderThatNeverFinishes(ExtendedBits a, ExtendedBits, bool& incomplete) {
  incomplete = true;
  return a;
}

TEST(ProbeRunnerTest, AFaultyEntryFailsOnlyTheProbesOfItsInstruction) {
  using testing::Spoilt;
  struct Fault {
    const char* what;
    InstructionTable table;
    const char* mnemonic;
  };
  const Fault faults[] = {
      {"a tangent to 53 bits", Spoilt(&InstructionTable::PartialTangent, testing::TangentTo53Bits),
       "fptan"},
      {"an addition rounding to 53 bits", Spoilt(&InstructionTable::Add, testing::AddTo53Bits),
       "fadd"},
      {"a square root one unit high",
       Spoilt(&InstructionTable::SquareRoot, testing::SquareRootOneUnitHigh), "fsqrt"},
      {"a remainder that never finishes",
       Spoilt(&InstructionTable::PartialRemainder, RemainderThatNeverFinishes), "fprem"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    const std::vector<ProbeOutcome> outcomes = RunAll(fault.table);
    std::set<std::string> failedMnemonics;
    for (const ProbeOutcome& outcome : outcomes) {
      if (outcome.verdict == Verdict::Failed) {
        failedMnemonics.insert(ShapeOf(outcome.probe->instruction).mnemonic);
      }
    }
    EXPECT_EQ(failedMnemonics, std::set<std::string>{fault.mnemonic}) << NotExact(outcomes);
  }
}

// The remainder loop stops at the most steps a Double argument needs, and says so.
TEST(ProbeRunnerTest, ARemainderLoopCutShortByItsBoundHasNoAnswer) {
  const InstructionTable table =
      testing::Spoilt(&InstructionTable::PartialRemainder, RemainderThatNeverFinishes);
  UnguardedRun guard;
  int loops = 0;
  for (const InstructionProbe& probe : InstructionProbes()) {
    if (probe.instruction != Instruction::RepeatedRemainder) continue;
    ++loops;
    const ProbeOutcome outcome = RunProbe(table, probe, guard);
    EXPECT_EQ(outcome.end, GuardedEnd::NoAnswer) << probe.note;
    EXPECT_EQ(outcome.verdict, Verdict::Failed);
  }
  EXPECT_GT(loops, 0);
}

}  // namespace
}  // namespace torvanix
