#include "screen/console.h"

#include <cstdlib>

namespace torvanix {

void FlushConsole(Console& console) {
  const int bells = console.screen.TakeBells();
  console.terminal.Show(console.screen);
  for (int i = 0; i < bells; ++i) console.terminal.Beep();
}

void OpenConsole(Console& console) {
  console.screen.state.cursorVisible = false;
  console.screen.ClearScreen();
}

void Terminate(Console& console) {
  // Why the program ended (the menu, or a break during an entry) was kept in the PC's
  // communication area for other programs; nothing here has one, so it is not recorded.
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
