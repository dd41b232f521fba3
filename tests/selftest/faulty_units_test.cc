// The faults emulators are known for, handed to --check as its unit's table: a unit that
// ignores precision control, one that never sets an exception flag, one whose FSIN goes
// through a Double, one that refuses FBSTP. Each fails exactly the rows its fault reaches, and
// the summary names exactly their groups.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fpu/float_unit.h"
#include "platform/signal_guard.h"
#include "probes/probe_runner.h"
#include "selftest/check_mode.h"
#include "support/faulty_tables.h"
#include "support/float_units.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::SoundTable;

ProbeInput InputOf(const InstructionProbe& probe) {
  return {probe.instruction, probe.control, probe.a, probe.b, probe.depth};
}

// True for a row of the five instructions precision control rounds, under 24 or 53 bits,
// whose result at 64 bits is not one it accepts.
bool ReachedByPrecision(const InstructionProbe& probe) {
  const Instruction i = probe.instruction;
  const bool rounded = i == Instruction::Add || i == Instruction::Subtract ||
                       i == Instruction::Multiply || i == Instruction::Divide ||
                       i == Instruction::SquareRoot;
  if (!rounded || (probe.control & ControlWord::kPrecisionField) == ControlWord::kPrecision64) {
    return false;
  }
  ProbeInput at64 = InputOf(probe);
  at64.control |= ControlWord::kPrecision64;
  return JudgeProbe(probe, ExecuteInstruction(SoundTable(), at64)) == Verdict::Failed;
}

// True for a row that expects an exception flag (SF included) or the trap, and does not take
// any result.
bool ReachedByFlags(const InstructionProbe& probe) {
  constexpr std::uint16_t kFlags = StatusWord::kExceptions | StatusWord::kStackFault;
  if (probe.accepts == Acceptance::AnyResult) return false;
  return probe.accepts == Acceptance::Trap || (probe.expected.status & kFlags) != 0;
}

// True for an FSIN row whose result rounded to 53 bits is not one it accepts.
bool ReachedBy53BitSine(const InstructionProbe& probe) {
  if (probe.instruction != Instruction::Sine) return false;
  ProbeResult narrowed = probe.expected;
  narrowed.value = testing::RoundedTo53Bits(narrowed.value);
  return JudgeProbe(probe, narrowed) == Verdict::Failed;
}

bool IsPackedStore(const InstructionProbe& probe) {
  return probe.instruction == Instruction::StorePackedDecimal;
}

// The names of the summary lines that count a failure.
std::set<std::string> GroupsWithFailures(const std::string& report) {
  std::set<std::string> names;
  for (const std::string& line : testing::Lines(report)) {
    const std::size_t counts = line.find(" probes: ");
    const std::size_t single = line.find(" probe: ");
    if (counts == line.npos && single == line.npos) continue;
    if (line.find(" 0 failed") == line.npos) names.insert(line.substr(0, line.find("  ")));
  }
  return names;
}

TEST(FaultyUnitTest, EachEmulatorsFaultFailsExactlyTheRowsItReaches) {
  struct Fault {
    const char* what;
    InstructionTable table;
    std::function<bool(const InstructionProbe&)> reaches;
    GuardedEnd end;
  };
  const Fault faults[] = {
      {"precision control ignored", testing::IgnoringPrecisionControl(), ReachedByPrecision,
       GuardedEnd::Finished},
      {"no flag ever set", testing::NeverSettingAFlag(), ReachedByFlags, GuardedEnd::Finished},
      {"FSIN through a Double", testing::Spoilt(Instruction::Sine, testing::SineTo53Bits),
       ReachedBy53BitSine, GuardedEnd::Finished},
      {"FBSTP refused",
       testing::Spoilt(Instruction::StorePackedDecimal, testing::StorePackedDecimalThatIsIllegal),
       IsPackedStore, GuardedEnd::IllegalInstruction},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    SignalGuard guard(std::chrono::seconds(60));
    std::set<std::string> reachedGroups;
    for (const ProbeOutcome& outcome : RunProbes(fault.table, InstructionProbes(), guard)) {
      const InstructionProbe& probe = *outcome.probe;
      const bool reached = fault.reaches(probe);
      EXPECT_EQ(outcome.verdict == Verdict::Failed, reached)
          << ProbeName(probe.instruction, probe.control) << ": " << probe.note;
      if (reached) {
        EXPECT_EQ(outcome.end,
                  fault.end == GuardedEnd::Finished && probe.accepts == Acceptance::Trap
                      ? GuardedEnd::Finished
                      : fault.end)
            << probe.note;
        reachedGroups.insert(ProbeName(probe.instruction, probe.control));
      }
    }
    ASSERT_FALSE(reachedGroups.empty());
    std::ostringstream report;
    SignalGuard checkGuard(std::chrono::seconds(60));
    EXPECT_EQ(RunCheckMode(report, testing::TestFloatUnit(), fault.table, checkGuard,
                           {.instructionsOnly = true}),
              1);
    EXPECT_EQ(GroupsWithFailures(report.str()), reachedGroups);
  }
}

}  // namespace
}  // namespace torvanix
