// Probes whose instruction traps or never returns, under the platform's signal guard: each
// fails with its reason, and the run goes on with the unit reset.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

#include "platform/signal_guard.h"
#include "probes/probe_report.h"
#include "probes/probe_runner.h"
#include "support/faulty_tables.h"
#include "support/illegal_instruction.h"

#if TORVANIX_HAS_X87
#include "base/x87_constants.h"
#include "x87/frame_instructions.h"
#endif

namespace torvanix {
namespace {

// An addition whose unit does not know the instruction.
void AddThatIsIllegal(X87Frame&) {
  testing::ExecuteIllegalInstruction();
}

#if TORVANIX_HAS_X87
// A division that unmasks the zero-divide exception and divides by zero: the pending
// exception traps at the FWAIT.
void DivideThatTraps(X87Frame& frame) {
  constexpr std::uint16_t kZeroDivideUnmasked = 0x037B;  // ZM (bit 2) cleared
  frame = FrameWith<2>(kZeroDivideUnmasked, {kExtendedOne, ExtendedBits{}}, 2);
  x87::RunDivideAndWait(frame);
}
#endif

// A square root that never comes back.
void SquareRootThatHangs(X87Frame&) {
  volatile bool running = true;
  while (running) {
  }
}

TEST(ProbeGuardTest, AStoppedInstructionFailsItsProbesWithTheReasonAndTheRunGoesOn) {
  using testing::Spoilt;
  struct Fault {
    InstructionTable table;
    const char* mnemonic;
    GuardedEnd end;
    const char* reason;
    // Short for the hang, so the run stays quick; long for the traps, so that a slow machine
    // (an emulator, a loaded CI host) never turns a trap into "no answer".
    std::chrono::milliseconds patience;
  };
  const Fault faults[] = {
    {Spoilt(Instruction::Add, AddThatIsIllegal), "fadd", GuardedEnd::IllegalInstruction,
     "illegal instruction", std::chrono::seconds(5)},
#if TORVANIX_HAS_X87
    {Spoilt(Instruction::Divide, DivideThatTraps), "fdiv", GuardedEnd::ArithmeticTrap,
     "arithmetic trap", std::chrono::seconds(5)},
#endif
    {Spoilt(Instruction::SquareRoot, SquareRootThatHangs), "fsqrt", GuardedEnd::NoAnswer,
     "no answer", std::chrono::milliseconds(20)},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.mnemonic);
    SignalGuard guard(fault.patience);
    const std::vector<ProbeOutcome> outcomes = RunProbes(fault.table, InstructionProbes(), guard);
    ASSERT_EQ(outcomes.size(), InstructionProbes().size());
    for (const ProbeOutcome& outcome : outcomes) {
      const bool spoilt =
          ShapeOf(outcome.probe->instruction).mnemonic == std::string(fault.mnemonic);
      const GuardedEnd sound = outcome.probe->accepts == Acceptance::Trap
                                   ? GuardedEnd::ArithmeticTrap
                                   : GuardedEnd::Finished;
      EXPECT_EQ(outcome.end, spoilt ? fault.end : sound) << outcome.probe->note;
      EXPECT_EQ(outcome.verdict == Verdict::Failed, spoilt) << outcome.probe->note;
    }
    StringSink lines;
    WriteProbeLines(lines, outcomes);
    EXPECT_NE(lines.Text().find(std::string("  ") + fault.reason + "  "), std::string::npos);
  }
}

}  // namespace
}  // namespace torvanix
