// The program's entry: with arguments a scriptable mode on standard output, without them
// the real terminal, clock and x87 unit, then start-up.
#include <cstdio>
#include <iostream>
#include <span>
#include <string>

#include "control/command_line.h"
#include "control/startup.h"
#include "fpu/float_unit.h"
#include "platform/curses_terminal.h"
#include "platform/monotonic_clock.h"
#include "platform/system_clock.h"

int main(int argc, char** argv) {
  // The arguments come first: no scriptable mode opens the terminal. A process started
  // without even its own name has no arguments either.
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const torvanix::CommandLine commandLine = torvanix::ParseCommandLine(arguments);
  if (commandLine.mode != torvanix::RunMode::Interactive) {
    torvanix::SystemMonotonicClock monotonicClock;
    return torvanix::RunCommandLine(commandLine, std::cout, std::cerr, torvanix::X87FloatUnit(),
                                    monotonicClock);
  }
  int width = 80;
  std::string error;
  auto terminal = torvanix::OpenCursesTerminal(width, error);
  if (!terminal) {
    std::fprintf(stderr, "torvanix: %s\n", error.c_str());
    return 1;
  }
  static torvanix::SystemClock clock;
  static torvanix::Program program(*terminal, clock, torvanix::X87FloatUnit(), width);
  torvanix::StartUp(program);
}
