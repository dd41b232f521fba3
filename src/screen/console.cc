#include "screen/console.h"

#include <cstdlib>

namespace torvanix {

void FlushConsole(Console& console) {
  const int bells = console.screen.TakeBells();
  console.terminal.Show(console.screen);
  for (int i = 0; i < bells; ++i) console.terminal.Beep();
}

void OpenConsole(Console& console) {
  Screen& screen = console.screen;
  screen.state.functionKeyLine = false;
  screen.state.cursorVisible = false;
  screen.ClearScreen();
}

void Terminate(Console& console, TerminationKind /*kind*/) {
  // The termination-kind byte of the PC's communication area has no
  // equivalent here; the screen's contents stay as they are.
  Screen& screen = console.screen;
  screen.NewLine();
  screen.state.cursorFirstScanLine = kUnderlineFirstScanLine;
  screen.state.cursorLastScanLine = kCursorLastScanLine;
  screen.state.cursorVisible = true;
  FlushConsole(console);
  console.terminal.Exit(0);
  std::abort();  // a terminal's Exit never comes back
}

}  // namespace torvanix
