// --eval: instructions and operations on both units against known results, a spoilt unit's
// result judged as the comparison judges it, and the --eval line below a comparison's example
// repeating that example.
#include "compare_report/eval_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <string>
#include <vector>

#include "platform/signal_guard.h"
#include "probes/probe_names.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "report/report_text.h"
#include "support/comparison_run.h"
#include "support/faulty_tables.h"
#include "support/illegal_instruction.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::Lines;

struct Evaluated {
  int status;
  std::vector<std::string> lines;
};

// Evaluates on the build's default unit (the x87 where there is one) against the software
// unit, or on a spoilt table against it.
Evaluated Evaluate(const std::string& name, const std::vector<std::string>& operands,
                   const InstructionTable& tested = InstructionTableOf(kDefaultUnit),
                   InstructionGuard* guard = nullptr) {
  EXPECT_EQ(EvalError(name, operands), "");
  const CompareUnits units{FloatUnitOf(kDefaultUnit), SoftwareFloatUnit(), tested,
                           SoftInstructionTable()};
  UnguardedRun unguarded;
  StringSink out;
  const int status = RunEvalMode(out, units, guard != nullptr ? *guard : unguarded, name, operands);
  return {status, Lines(out.Text())};
}

// Each instruction on operands whose correctly rounded result is known: the reference's line
// holds it, and the tested unit's result is within what the comparison allows; where the
// x87 rounds exactly (every instruction but the primitives) it is the same result.
TEST(EvalModeTest, InstructionsGiveTheirKnownResults) {
  struct Case {
    const char* name;
    std::vector<std::string> operands;
    const char* result;
  };
  const Case cases[] = {
      {"fadd", {"3FFF:8000000000000000", "3FFF:8000000000000000"}, "4000:8000000000000000"},
      {"fsub", {"3FFF:8000000000000000", "3FFE:8000000000000000"}, "3FFE:8000000000000000"},
      {"fmul", {"4000:C000000000000000", "4000:C000000000000000"}, "4002:9000000000000000"},
      {"fdiv", {"3FFF:8000000000000000", "4000:C000000000000000"}, "3FFD:AAAAAAAAAAAAAAAB"},
      {"fsqrt", {"4001:8000000000000000"}, "4000:8000000000000000"},
      {"fstp m32", {"3FFF:8000000000000000"}, "3F800000"},
      {"fstp m64", {"4000:C000000000000000"}, "4008000000000000"},
      {"frndint", {"3FFF:C000000000000000"}, "4000:8000000000000000"},  // 1.5 to even
      {"fscale", {"3FFF:8000000000000000", "4001:A000000000000000"}, "4004:8000000000000000"},
      {"fprem", {"4001:E000000000000000", "4000:C000000000000000"}, "3FFF:8000000000000000 C3"},
      {"fptan", {"0000:0000000000000000"}, "0000:0000000000000000/3FFF:8000000000000000"},
      {"fpatan", {"3FFF:8000000000000000", "3FFF:8000000000000000"}, "3FFE:C90FDAA22168C235"},
      {"fyl2x", {"3FFF:8000000000000000", "4001:8000000000000000"}, "4000:8000000000000000"},
      {"f2xm1", {"0000:0000000000000000"}, "0000:0000000000000000"},
      {"fsin", {"0000:0000000000000000"}, "0000:0000000000000000"},
      {"fdiv/pc24",
       {"3FFF:8000000000000000", "4000:C000000000000000"},
       "3FFD:AAAAAB0000000000 PE C1"},
      {"fadd/rc-chop",
       {"3FFF:8000000000000000", "3FBF:8000000000000000"},
       "3FFF:8000000000000000 PE"},
      {"fistp m16", {"4007:C800000000000000"}, "0190"},              // 400
      {"fbstp", {"BFFF:8000000000000000"}, "80000000000000000001"},  // -1, packed
      {"fbld", {"00000000000000000042"}, "4004:A800000000000000"},   // 42
      {"fxam", {"7FFF:C000000000000000"}, "C0"},                     // a NaN
      {"fucomi", {"3FFF:8000000000000000", "4000:8000000000000000"}, "below"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Evaluated evaluated = Evaluate(c.name, c.operands);
    ASSERT_EQ(evaluated.lines.size(), 4U);
    std::string first = c.name;
    for (std::size_t i = 0; i < c.operands.size(); ++i) {
      first += std::string("  ") + "ab"[i] + " " + c.operands[i];
    }
    EXPECT_EQ(evaluated.lines[0], first);
    EXPECT_TRUE(evaluated.lines[2] == "software  " + std::string(c.result) ||
                evaluated.lines[2].starts_with("software  " + std::string(c.result) + " "))
        << evaluated.lines[2];
    EXPECT_EQ(evaluated.status, 0);
    if (!ShapeOf(ComparedInstructionNamed(c.name)->instruction).primitive) {
      EXPECT_EQ(evaluated.lines[3], "identical");
    }
  }
}

TEST(EvalModeTest, OperationsTakeTheirPrecisionFromTheirOperands) {
  const Evaluated root = Evaluate("square root", {"40800000"});
  EXPECT_EQ(root.lines,
            (std::vector<std::string>{"square root Single  a 40800000",
                                      std::string(InstructionTableOf(kDefaultUnit).name) == "x87"
                                          ? "x87       40000000   2"
                                          : "software  40000000   2",
                                      "software  40000000   2", "identical"}));
  const Evaluated sum = Evaluate("addition", {"3FF0000000000000", "3FF0000000000000"});
  EXPECT_EQ(sum.lines[0], "addition Double  a 3FF0000000000000  b 3FF0000000000000");
  EXPECT_TRUE(sum.lines[2].starts_with("software  4000000000000000")) << sum.lines[2];
}

// A spoilt addition's example from the comparison, evaluated by the line below it: the same
// results, distance and verdict, and the status of a result beyond the allowance.
TEST(EvalModeTest, TheEvalLineOfAnExampleRepeatsIt) {
  const InstructionTable spoilt =
      testing::Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>);
  UnguardedRun guard;
  std::vector<std::unique_ptr<RowWork>> works;
  works.push_back(
      RandomInstructionRow(spoilt, SoftInstructionTable(), {Instruction::Add}, 2000, 3));
  const ComparisonRow row = testing::CompareRows(works, guard)[0];
  ASSERT_FALSE(row.examples.Entries().empty());
  for (const auto& entry : row.examples.Entries()) {
    const Example& example = entry.value;
    EXPECT_EQ(EvalArguments(row, example), "--eval fadd " + example.a + " " + example.b);
    const Evaluated evaluated = Evaluate("fadd", {example.a, example.b}, spoilt);
    ASSERT_EQ(evaluated.lines.size(), 4U);
    EXPECT_TRUE(evaluated.lines[1] == "x87       " + example.tested ||
                evaluated.lines[1] == "software  " + example.tested)
        << evaluated.lines[1];
    EXPECT_EQ(evaluated.lines[2], "software  " + example.reference);
    EXPECT_TRUE(evaluated.lines[3].starts_with(DistanceText(entry.units)) &&
                evaluated.lines[3].ends_with(", " + example.verdict))
        << evaluated.lines[3];
    EXPECT_EQ(evaluated.status, 1);
  }
}

// A unit that never raises DE, as QEMU misses it: --eval names the flag it left out.
TEST(EvalModeTest, TheFlagsThatDifferAreNamed) {
  const InstructionTable noDenormal = testing::NeverRaisingDenormal();
  const Evaluated sum =
      Evaluate("fadd", {"0000:0000000000000001", "3FFF:8000000000000000"}, noDenormal);
  EXPECT_EQ(sum.lines.back(), "apart in the flags alone: DE missing, FAIL");
  EXPECT_EQ(sum.status, 1);
  const Evaluated rounded = Evaluate("fadd", {"3FFF:8000000000000000", "3FBF:C000000000000000"},
                                     testing::NeverRoundingUp());
  EXPECT_EQ(rounded.lines.back(), "apart in the flags alone: C1 missing, FAIL");
  EXPECT_EQ(StatusDifferenceText(StatusWord::kInvalid | StatusWord::kCondition1,
                                 StatusWord::kDenormal | StatusWord::kCondition1),
            "IE extra, DE missing");
  EXPECT_EQ(StatusDifferenceText(StatusWord::kPrecision, StatusWord::kPrecision), "");
}

struct ProbeEvaluated {
  int status;
  std::vector<std::string> lines;
};

ProbeEvaluated EvaluateProbe(const InstructionProbe& probe, const InstructionTable& table,
                             InstructionGuard& guard) {
  StringSink out;
  const int status = RunProbeEvalMode(out, table, guard, probe);
  return {status, Lines(out.Text())};
}

// A sample of the probe rows replayed by --eval --probe, on a sound unit and on faulty ones,
// against the verdicts --check gives them: the name --check gives each row finds it, the
// result and the expected result are those of its line, and the verdict and the status
// agree with --check's.
TEST(EvalModeTest, EveryProbeRowReplaysWithTheVerdictOfTheCheck) {
  const std::span<const InstructionProbe> probes = InstructionProbes();
  for (const InstructionProbe& probe : probes) {
    ASSERT_EQ(FindProbe(probes, ProbeRowName(probe)).probe, &probe) << ProbeRowName(probe);
  }
  const InstructionTable tables[] = {InstructionTableOf(kDefaultUnit), testing::NeverRoundingUp(),
                                     testing::NeverRaisingDenormal(), testing::NeverSettingAFlag()};
  SignalGuard guard(std::chrono::seconds(60));
  for (const InstructionTable& table : tables) {
    SCOPED_TRACE(table.name);
    const std::vector<ProbeOutcome> outcomes = RunProbes(table, probes, guard);
    int failures = 0;
    for (std::size_t i = 0; i < outcomes.size(); i += 7) {
      const ProbeOutcome& checked = outcomes[i];
      const InstructionProbe& probe = *checked.probe;
      if (checked.verdict == Verdict::NotSupported) continue;
      const ProbeEvaluated evaluated = EvaluateProbe(probe, table, guard);
      SCOPED_TRACE(ProbeRowName(probe));
      ASSERT_GE(evaluated.lines.size(), 4U);
      EXPECT_EQ(evaluated.lines[0], ProbeRowName(probe));
      const InstructionShape& shape = ShapeOf(probe.instruction);
      const std::string result = checked.end == GuardedEnd::Finished
                                     ? ProbeResultText(shape.resultForm, checked.result)
                                     : GuardedEndText(checked.end);
      const std::size_t at = evaluated.lines.size() - 3;
      EXPECT_EQ(evaluated.lines[at], PadRight(table.name, 8) + "  " + result);
      const std::string verdict = VerdictText(checked.verdict);
      EXPECT_TRUE(evaluated.lines.back() == verdict ||
                  evaluated.lines.back().ends_with(", " + verdict))
          << evaluated.lines.back();
      EXPECT_EQ(evaluated.status, checked.verdict == Verdict::Failed ? 1 : 0);
      failures += checked.verdict == Verdict::Failed ? 1 : 0;
    }
    EXPECT_EQ(failures > 0, std::string(table.name) != InstructionTableOf(kDefaultUnit).name);
  }
}

// What --eval --probe writes of a row that depends on the stack and the control word.
TEST(EvalModeTest, AProbeReplayShowsTheStateItStartsFrom) {
  const auto named = [](const char* name) {
    const FoundProbe found = FindProbe(InstructionProbes(), name);
    EXPECT_NE(found.probe, nullptr) << found.error;
    return found.probe;
  };
  SignalGuard guard(std::chrono::seconds(60));
  const ProbeEvaluated empty =
      EvaluateProbe(*named("fadd: ST(1) EMPTY: ie sf"), testing::NeverSettingAFlag(), guard);
  EXPECT_EQ(empty.lines,
            (std::vector<std::string>{"fadd: ST(1) empty: IE SF, C1 clear, the indefinite",
                                      "  a 3FFF:8000000000000000  b 4000:8000000000000000",
                                      "  control 037F, ST(0) a, ST(1) to ST(7) empty",
                                      "no flags  FFFF:C000000000000000",
                                      "expected  FFFF:C000000000000000 IE SF",
                                      "apart in the flags alone: IE missing, SF missing, FAIL"}));
  EXPECT_EQ(empty.status, 1);
  const ProbeEvaluated full =
      EvaluateProbe(*named("fld m64: onto a full stack"), SoftInstructionTable(), guard);
  EXPECT_EQ(full.lines[2], "  control 037F, memory a, ST(0) to ST(7) 1.0: the stack full");
  EXPECT_EQ(full.lines.back(), "exact");
  const ProbeEvaluated reversed =
      EvaluateProbe(*named("fpatan: normal values"), SoftInstructionTable(), guard);
  EXPECT_EQ(reversed.lines[2], "  control 037F, ST(0) b, ST(1) a, ST(2) to ST(7) empty");
  const ProbeEvaluated trap =
      EvaluateProbe(*named("fwait: ZE unmasked"), testing::NeverSettingAFlag(), guard);
  EXPECT_EQ(trap.lines[2], "  control 037B, ST(0) a, ST(1) b, ST(2) to ST(7) empty");
  EXPECT_EQ(trap.lines.back(), "no trap at FWAIT, FAIL");
  EXPECT_EQ(trap.status, 1);
}

// A name found by its start where that start is one probe's alone, and in any case; no
// probe, or several, said so.
TEST(EvalModeTest, AProbeIsFoundByItsNameOrTheStartOfIt) {
  const std::span<const InstructionProbe> probes = InstructionProbes();
  const FoundProbe byStart = FindProbe(probes, "FSIN/PC24: fsin keeps");
  ASSERT_NE(byStart.probe, nullptr) << byStart.error;
  EXPECT_EQ(ProbeName(byStart.probe->instruction, byStart.probe->control), "fsin/pc24");
  EXPECT_EQ(FindProbe(probes, "fsin").probe, nullptr);
  EXPECT_EQ(FindProbe(probes, "").probe, nullptr);
  EXPECT_EQ(FindProbe(probes, "fadd: nothing of the kind").error,
            "--probe needs the name of a probe as --check writes it before its note, such as "
            "'fadd: +0 as a', not 'fadd: nothing of the kind'");
  EXPECT_EQ(ProbeEvalCommand(*FindProbe(probes, "fptan: 1, beyond").probe),
            "torvanix --eval --probe \"fptan: 1, beyond Pi64 / 4: the maker's, any result that "
            "finishes\"");
  EXPECT_EQ(ProbeEvalCommand(*FindProbe(probes, "fld1: onto").probe),
            "torvanix --eval --probe 'fld1: onto a full stack: IE SF, C1 set, the indefinite'");
}

void SquareRootThatIsIllegal(X87Frame&) {
  testing::ExecuteIllegalInstruction();
}

TEST(EvalModeTest, AnInstructionThatTrapsIsReportedAndFails) {
  SignalGuard guard(std::chrono::seconds(1));
  const InstructionTable trapping =
      testing::Spoilt(Instruction::SquareRoot, SquareRootThatIsIllegal);
  const Evaluated evaluated = Evaluate("fsqrt", {"4001:8000000000000000"}, trapping, &guard);
  EXPECT_EQ(evaluated.status, 1);
  ASSERT_EQ(evaluated.lines.size(), 4U);
  EXPECT_TRUE(evaluated.lines[1].ends_with("  illegal instruction")) << evaluated.lines[1];
  EXPECT_EQ(evaluated.lines[3], "stopped, FAIL");
}

Single RootThatIsIllegal(const Single&) {
  testing::ExecuteIllegalInstruction();
}

// An operation runs under the guard as an instruction does.
TEST(EvalModeTest, AnOperationThatTrapsIsReportedAndFails) {
  SignalGuard guard(std::chrono::seconds(1));
  FloatUnit trapping = SoftwareFloatUnit();
  trapping.SquareRootSingle = RootThatIsIllegal;
  const CompareUnits units{trapping, SoftwareFloatUnit(), SoftInstructionTable(),
                           SoftInstructionTable()};
  StringSink out;
  const std::vector<std::string> operands = {"40800000"};
  EXPECT_EQ(RunEvalMode(out, units, guard, "square root", operands), 1);
  EXPECT_EQ(out.Text(),
            "square root Single  a 40800000\n"
            "software  illegal instruction\n"
            "software  40000000   2\n"
            "stopped, FAIL\n");
}

}  // namespace
}  // namespace torvanix
