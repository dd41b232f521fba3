// Whether the cell model fits the terminal, and the notice shown in its place when not.
#pragma once

#include <vector>

#include "base/types.h"
#include "screen/screen.h"

namespace torvanix {

// Returns whether a terminal of rows x columns shows all of the screen: its whole width,
// and all 25 rows, or rows 1 to 24 while row 25 is blank and without the cursor (the
// function-key line is off for the whole run, so a 24-row terminal loses nothing).
bool ScreenFits(const Screen& screen, int rows, int columns);

// Returns the rows of the notice that stands in for a screen of neededWidth x 25 on a
// terminal of rows x columns: the size needed, the size there is, and the ways on (a
// resize) and out (Ctrl-C). Words are wrapped to the width, a size such as "80 x 25" is
// never split, and rows beyond the terminal's are left out; there is at least one row.
std::vector<String> SizeNoticeRows(int neededWidth, int rows, int columns);

}  // namespace torvanix
