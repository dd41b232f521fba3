// The scriptable modes: what the arguments ask for, and running it without the screen.
#pragma once

#include <ostream>
#include <span>
#include <string>

#include "fpu/float_unit.h"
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
  bool verbose = false;  // --check: the difference of each accuracy check too
  bool json = false;     // --bench: one JSON object per line
  int repeat = 0;        // --bench: runs of every loop; 0 when --repeat is absent
  std::string error;
};

// The largest count --repeat accepts; every loop keeps one timing per run.
inline constexpr int kMaxRepeat = 1000000;

// Returns what the arguments (the program name left out) ask for; never fails, a line it
// cannot use gives RunMode::Usage.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// The exit status of a scriptable mode whose output did not all reach standard output.
inline constexpr int kWriteErrorStatus = 3;

// Runs a mode other than Interactive, writing its report to out and a usage line to err;
// returns the exit status: 0 done or passed, 1 a check failed, 2 a usage error. Whether
// the report reached its reader (kWriteErrorStatus) is for the caller to check.
int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const FloatUnit& unit, MonotonicClock& clock);

}  // namespace torvanix
