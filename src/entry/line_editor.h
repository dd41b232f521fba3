// The line editor: one typed line, echoed and edited on the screen, up to 255 characters.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "screen/console.h"

namespace torvanix {

constexpr std::size_t kMaxEntryLength = 255;

struct ScreenPosition {
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to the screen width
};

// The line being edited and where it stands on the screen.
struct EntryLine {
  String text;                  // 0 to kMaxEntryLength key codes; a Tab is stored as blanks
  std::size_t cursorIndex = 0;  // 0 to the length: where the next typed character goes
  ScreenPosition start;         // where the entry began; moves up as the screen scrolls
};

// Reads one line from the keyboard, echoing and editing it from the cursor onward, and
// returns its whole text when Enter is pressed; the cursor stays where Enter found it.
// The break key ends the program instead: a new line, "*Break*", then Terminate.
String EditLine(Console& console);

}  // namespace torvanix
