// The real terminal: the cell model drawn with ncurses, keys decoded to PC key texts.
#pragma once

#include <memory>
#include <string>

#include "screen/terminal.h"

namespace torvanix {

// Takes over the controlling terminal and names the window title, where the terminal has
// one; on failure returns null and says why in error. width receives the screen width
// chosen for the run (80, or 40 on a narrow terminal).
std::unique_ptr<Terminal> OpenCursesTerminal(const std::string& title, int& width,
                                             std::string& error);

}  // namespace torvanix
