// The console: the screen model, the terminal that shows it, the clock and the arithmetic.
#pragma once

#include "screen/screen.h"
#include "screen/terminal.h"

namespace torvanix {

// Why the program ended; kept for the record, nothing reads it back.
enum class TerminationKind { Normal = 0, Break = 3 };

struct FloatUnit;

struct Console {
  Console(Terminal& terminalIn, Clock& clockIn, const FloatUnit& unit, int width)
      : screen(width), terminal(terminalIn), clock(clockIn), fpu(unit) {}

  Screen screen;
  Terminal& terminal;
  Clock& clock;
  const FloatUnit& fpu;     // the arithmetic of every benchmark, check and typed number
  bool insertMode = false;  // the line editor's mode, kept across entries
};

// Hands the screen model to the terminal and sounds the bells written since the last flush.
void FlushConsole(Console& console);

// Brings the console into its starting state: a cleared screen, cursor hidden, homed.
void OpenConsole(Console& console);

// Ends the program: a new line, the cursor visible in its normal shape, exit status 0.
[[noreturn]] void Terminate(Console& console, TerminationKind kind = TerminationKind::Normal);

}  // namespace torvanix
