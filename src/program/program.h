// The program's shared variables and the context every subroutine works in.
#pragma once

#include "base/types.h"
#include "screen/console.h"

namespace torvanix {

// The variables that the menus, the benchmarks and the self-test share, each starting as 0 or
// the empty String.
struct ProgramState {
  String KeyString;
  Integer Choice = 0;
  Integer LoopIndex = 0;

  Single SingleA = 0;
  Single SingleB = 0;
  Single SingleResult = 0;
  Double DoubleA = 0;
  Double DoubleB = 0;
  Double DoubleResult = 0;

  Integer FailFlag = 0;
  Double Tolerance = 0;
  Double Temporary[2] = {0, 0};
};

// One run of the program: its variables and its console.
struct Program {
  Program(Terminal& terminal, Clock& clock, const FloatUnit& unit, int width)
      : console(terminal, clock, unit, width) {}

  ProgramState vars;
  Console console;
  // When above 0, every timed loop runs this many times instead of its own count;
  // only tests that drive the whole program set it, to keep their runs short.
  Integer repetitionsOverride = 0;
};

}  // namespace torvanix
