// The console: the screen model, the terminal that shows it, the time-of-day clock and the
// unit that numeric entry and the self-test compute with.
#pragma once

#include "screen/clocks.h"
#include "screen/screen.h"
#include "screen/terminal.h"

namespace torvanix {

struct FloatUnit;

struct Console {
  Console(Terminal& terminalIn, Clock& clockIn, const FloatUnit& unit, int width)
      : screen(width), terminal(terminalIn), clock(clockIn), fpu(unit) {}

  Screen screen;
  Terminal& terminal;
  Clock& clock;
  // Numeric entry's scale steps and the self-test's checks; the timed loops call the
  // operations inline instead.
  const FloatUnit& fpu;
  bool insertMode = false;  // the line editor's mode, kept across entries
};

// Hands the screen model to the terminal and sounds the bells written since the last flush.
void FlushConsole(Console& console);

// Brings the console into its starting state: a cleared screen, cursor hidden, homed.
void OpenConsole(Console& console);

// Ends the program: a new line, the cursor visible in its normal shape, exit status 0.
[[noreturn]] void Terminate(Console& console);

}  // namespace torvanix
