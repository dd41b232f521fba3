// The probe table against the machine's x87 and the software unit, and faulty tables that
// must fail exactly the probes of the instruction they spoil.
#include "probes/probe_runner.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/signal_guard.h"
#include "probes/probe_report.h"
#include "support/faulty_tables.h"

namespace torvanix {
namespace {

std::vector<ProbeOutcome> RunAll(const InstructionTable& table) {
  SignalGuard guard(std::chrono::seconds(60));  // the probes' unmasked exceptions trap
  return RunProbes(table, InstructionProbes(), guard);
}

// Every probe line that is not exact, for the failure message.
std::string NotExact(const std::vector<ProbeOutcome>& outcomes) {
  std::vector<ProbeOutcome> shown;
  for (const ProbeOutcome& outcome : outcomes) {
    if (outcome.verdict != Verdict::Exact) shown.push_back(outcome);
  }
  StringSink text;
  WriteProbeLines(text, shown);
  return text.Text();
}

#if TORVANIX_HAS_X87
TEST(ProbeTableTest, ThisMachinesX87PassesEveryProbe) {
  const std::vector<ProbeOutcome> outcomes = RunAll(X87InstructionTable());
  for (const ProbeOutcome& outcome : outcomes) {
    EXPECT_NE(outcome.verdict, Verdict::Failed) << NotExact(outcomes);
  }
}

#endif

// The software unit is correctly rounded wherever the probes expect it; beyond a
// primitive's range its own results are its maker's choice, or the correctly rounded one.
TEST(ProbeTableTest, TheSoftwareUnitIsExactWhereverAProbeExpectsIt) {
  const std::vector<ProbeOutcome> outcomes = RunAll(SoftInstructionTable());
  for (const ProbeOutcome& outcome : outcomes) {
    if (outcome.probe->accepts == Acceptance::AnyResult) {
      EXPECT_NE(outcome.verdict, Verdict::Failed) << NotExact(outcomes);
      EXPECT_NE(outcome.verdict, Verdict::OneUnit) << NotExact(outcomes);
    } else {
      EXPECT_EQ(outcome.verdict, Verdict::Exact) << NotExact(outcomes);
    }
  }
}

// FPREM that never gets anywhere and always reports a partial remainder.
void RemainderThatNeverFinishes(X87Frame& frame) {
  frame.status |= StatusWord::kCondition2;
}

TEST(ProbeRunnerTest, AFaultyEntryFailsOnlyTheProbesOfItsInstruction) {
  using testing::Spoilt;
  struct Fault {
    const char* what;
    InstructionTable table;
    const char* mnemonic;
  };
  const Fault faults[] = {
      {"a tangent to 53 bits", Spoilt(Instruction::PartialTangent, testing::TangentTo53Bits),
       "fptan"},
      {"an addition rounding to 53 bits",
       Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>), "fadd"},
      {"a square root one unit high",
       Spoilt(Instruction::SquareRoot, testing::SquareRootOneUnitHigh), "fsqrt"},
      {"a remainder that never finishes",
       Spoilt(Instruction::PartialRemainder, RemainderThatNeverFinishes), "fprem"},
      {"a remainder of 31-bit partial steps",
       Spoilt(Instruction::PartialRemainder, testing::RemainderOfShortSteps), "fprem"},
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
      testing::Spoilt(Instruction::RepeatedRemainder, RemainderThatNeverFinishes);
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
