// --eval: instructions and operations on both units against known results, a spoilt unit's
// result judged as the comparison judges it, and the --eval line below a comparison's example
// repeating that example.
#include "compare_report/eval_mode.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/signal_guard.h"
#include "probes/probe_text.h"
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
    EXPECT_EQ(evaluated.lines[3], DistanceText(entry.units) + ", " + example.verdict);
    EXPECT_EQ(evaluated.status, 1);
  }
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
