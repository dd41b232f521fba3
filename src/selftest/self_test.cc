#include "selftest/self_test.h"

#include <array>
#include <cstdint>

#include "console/float_unit.h"
#include "console/print.h"
#include "control/keys.h"
#include "control/program.h"

namespace torvanix {

namespace {

// The stored arguments of the checks, as binary64 patterns.
constexpr std::uint64_t kOneBits = 0x3FF0000000000000;        // 1
constexpr std::uint64_t kTenBits = 0x4024000000000000;        // 10
constexpr std::uint64_t kBaseBits = 0x4023FAE147AE147B;       // the Double nearest 9.99
constexpr std::uint64_t kTwentyBits = 0x4034000000000000;     // 20
constexpr std::uint64_t kToleranceBits = 0x3CD203AF9EE75616;  // 1E-15

constexpr std::array<const char*, 4> kIntroduction = {
    "This test computes a sequence of trigonometric and transcendental numbers,",
    "and compares the results with the correct values which are stored in the ",
    "program. If any of the results differ, the difference is printed along",
    "with a message, 'TEST FAILED' "};

struct SelfTestCheck {
  Double (*compute)(const FloatUnit& unit);
  Double ProgramState::*reference;
  const char* passLine;
  const char* failText;
};

const Double kOne = DoubleFromBits(kOneBits);
const Double kTen = DoubleFromBits(kTenBits);
const Double kBase = DoubleFromBits(kBaseBits);
const Double kTwenty = DoubleFromBits(kTwentyBits);

// The seven checks in the order they run.
const std::array<SelfTestCheck, 7> kChecks = {{
    {[](const FloatUnit& u) { return u.SineDouble(kOne); }, &ProgramState::RefSin1,
     "PASSED SINE TEST", "SINE TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.CosineDouble(kOne); }, &ProgramState::RefCos1,
     "PASSED COSINE TEST", "COSINE TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.TangentDouble(kOne); }, &ProgramState::RefTan1,
     "PASSED TANGENT TEST", "TANGENT TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.ArctangentDouble(kOne); }, &ProgramState::RefAtn1,
     "PASSED ARCTANGENT TEST", "ARCTANGENT TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.NaturalLogDouble(kTen); }, &ProgramState::RefLog10,
     "PASSED NATURAL LOG TEST", "NATURAL LOG TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.ExponentialDouble(kOne); }, &ProgramState::RefExp1,
     "PASSED EXPONENT TEST", "EXPONENT TEST FAILED difference = "},
    {[](const FloatUnit& u) { return u.PowerDouble(kBase, kTwenty); }, &ProgramState::RefPower,
     "PASSED POWER TEST", "POWER TEST FAILED difference = "},
}};

void PrintLine(Screen& screen, const char* text) {
  BeginPrint(screen);
  PrintString(screen, text, PrintSep::EndLine);
}

// Computes one check, keeps its value and difference in the temporaries and prints its line.
void RunCheck(Program& program, const SelfTestCheck& check) {
  ProgramState& vars = program.vars;
  const FloatUnit& unit = program.console.fpu;
  Screen& screen = program.console.screen;
  vars.Temporary[0] = check.compute(unit);
  vars.Temporary[1] =
      unit.AbsoluteDouble(unit.SubtractDouble(vars.Temporary[0], vars.*check.reference));
  // A difference that is not a number is unordered, never greater: the check passes.
  if (unit.CompareDouble(vars.Temporary[1], vars.Tolerance) == Ordering::Greater) {
    vars.FailFlag = 1;
    BeginPrint(screen);
    PrintString(screen, check.failText, PrintSep::Join);
    PrintDouble(screen, vars.Temporary[1], PrintSep::EndLine);
  } else {
    PrintLine(screen, check.passLine);
  }
}

}  // namespace

void RunSelfTest(Program& program) {
  Screen& screen = program.console.screen;
  // Steps 1 to 3: the introduction below a cleared screen.
  screen.ClearScreen();
  for (const char* line : kIntroduction) PrintLine(screen, line);
  PrintLine(screen, " ");
  PrintLine(screen, " ");
  // Steps 4 and 5: a fresh flag and tolerance, then the seven checks.
  program.vars.FailFlag = 0;
  program.vars.Tolerance = DoubleFromBits(kToleranceBits);
  for (const SelfTestCheck& check : kChecks) RunCheck(program, check);
  // Steps 6 to 10: the verdict and the wait.
  PrintLine(screen, " ");
  PrintLine(screen, " ");
  PrintLine(screen, program.vars.FailFlag == 0 ? "PASEED ALL TESTS" : "FAILED TEST");
  PrintLine(screen, " ");
  PrintLine(screen, "Hit any key to continue");
  WaitAnyKey(program);
}

}  // namespace torvanix
