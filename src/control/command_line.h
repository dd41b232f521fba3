// The scriptable modes: what the arguments ask for, and running it without the screen.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "base/instruction_guard.h"
#include "fpu/float_unit.h"
#include "fpu/instruction_table.h"
#include "screen/clocks.h"

namespace torvanix {

enum class RunMode {
  Interactive,  // no arguments: the menus on the terminal
  Check,
  Bench,
  Help,
  Version,
  Usage,  // the arguments were not understood; error says why
};

struct CommandLine {
  RunMode mode = RunMode::Interactive;
  bool verbose = false;       // --check: the difference of each accuracy check too
  bool json = false;          // --check, --bench: one JSON object per line
  bool instructions = false;  // --check: the instruction probes alone
  int repeat = 0;             // --bench: runs of every loop; 0 when --repeat is absent
  std::string error;
};

// The largest count --repeat accepts; every loop keeps one timing per run.
inline constexpr int kMaxRepeat = 1000000;

// Returns what the arguments (the program name left out) ask for; never fails, a line it
// cannot use gives RunMode::Usage.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// The exit status of a scriptable mode whose output did not all reach standard output.
inline constexpr int kWriteErrorStatus = 3;

// The machine a scriptable mode runs on: the operations, the instructions under them, the
// guard that keeps a trapping or hanging instruction from ending a check, and the clock.
struct ModeMachine {
  const FloatUnit& unit;
  const InstructionTable& instructions;
  InstructionGuard& guard;
  MonotonicClock& clock;
};

// Runs a mode other than Interactive, writing its report to out and a usage line to err;
// returns the exit status: 0 done or passed, 1 a check failed, 2 a usage error. Whether
// the report reached its reader (kWriteErrorStatus) is for the caller to check.
int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const ModeMachine& machine);

}  // namespace torvanix
