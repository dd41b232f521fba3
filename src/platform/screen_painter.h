// Copies the cell model into the curses screen (ncurses then sends only what changed).
#pragma once

#include "screen/screen.h"

namespace torvanix {

// Color pair 1 is light grey on black, set up by the terminal when it has colors.
constexpr short kTextColorPair = 1;

// Paints the model's 25 rows into the top left corner and moves the curses cursor to
// the model's cursor. When the terminal is smaller than the model, paints a notice
// with the size needed and the size there is instead, and returns false.
bool PaintScreen(const Screen& screen, bool utf8, bool colors);

}  // namespace torvanix
