// The program's entry: the real terminal, clock and x87 unit, then start-up.
#include <cstdio>
#include <string>

#include "console/float_unit.h"
#include "control/startup.h"
#include "platform/curses_terminal.h"
#include "platform/system_clock.h"

int main() {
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
