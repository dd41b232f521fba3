#include "selftest/self_test.h"

#include <array>

#include "program/keys.h"
#include "program/program.h"
#include "screen/print.h"
#include "selftest/self_test_checks.h"

namespace torvanix {

namespace {

constexpr std::array<const char*, 4> kIntroduction = {
    "This test computes a sequence of trigonometric and transcendental numbers,",
    "and compares the results with the correct values which are stored in the ",
    "program. If any of the results differ, the difference is printed along",
    "with a message, 'TEST FAILED' "};

void PrintLine(Screen& screen, const char* text) {
  BeginPrint(screen);
  PrintString(screen, text, PrintSep::EndLine);
}

// Computes one check, keeps its value and difference in the temporaries and prints its line.
void RunCheck(Program& program, const SelfTestCheck& check) {
  ProgramState& vars = program.vars;
  Screen& screen = program.console.screen;
  const SelfTestOutcome outcome = JudgeSelfTestCheck(program.console.fpu, check, vars.Tolerance);
  vars.Temporary[0] = outcome.value;
  vars.Temporary[1] = outcome.difference;
  if (!outcome.passed) {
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
  program.vars.Tolerance = DoubleFromBits(kSelfTestToleranceBits);
  for (const SelfTestCheck& check : SelfTestChecks()) RunCheck(program, check);
  // Steps 6 to 10: the verdict and the wait.
  PrintLine(screen, " ");
  PrintLine(screen, " ");
  // The verdict keeps its misspelling: it is the text that users of the test know and match.
  PrintLine(screen, program.vars.FailFlag == 0 ? "PASEED ALL TESTS" : "FAILED TEST");
  PrintLine(screen, " ");
  PrintLine(screen, "Hit any key to continue");
  WaitAnyKey(program);
}

}  // namespace torvanix
