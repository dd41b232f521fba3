// Copies the cell model into the curses screen (ncurses then sends only what changed).
#pragma once

#include "screen/screen.h"

namespace torvanix {

// Color pair 1 is light grey on black, set up by the terminal when it has colors.
constexpr short kTextColorPair = 1;

// Paints the model's 25 rows (24 on a terminal of 24 rows) into the top left corner,
// moves the curses cursor to the model's cursor and returns 0. When the terminal cannot
// show the whole model (ScreenFits), paints the size notice instead and returns its
// number of rows, at least 1.
int PaintScreen(const Screen& screen, bool utf8, bool colors);

}  // namespace torvanix
