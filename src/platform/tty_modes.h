// The terminal modes the program runs with.
#pragma once

#include <termios.h>

namespace torvanix {

// Returns the modes for the program, derived from those found: keys arrive one by one,
// unechoed and untranslated (Enter as 13); Ctrl-C raises the break signal and nothing
// else does (Ctrl-\, Ctrl-Z, Ctrl-S, Ctrl-Q, Ctrl-V arrive as their codes); queued keys
// survive a break; output is left as found.
termios ProgramModes(const termios& found);

}  // namespace torvanix
