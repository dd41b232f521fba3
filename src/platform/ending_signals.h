// The signals whose default action ends the process (those that stop it or are ignored left
// out), which the program catches to give back what it holds first: the terminal for the
// menus, a progress line for the scriptable modes.
#pragma once

#include <vector>

namespace torvanix {

// Returns them, the real-time signals the C library leaves free included; SIGINT, SIGTERM
// and SIGPIPE, which the menus and the scriptable modes treat otherwise, are the last three.
const std::vector<int>& EndingSignals();

// How many signals end EndingSignals(): SIGINT, SIGTERM and SIGPIPE.
inline constexpr int kStopAndPipeSignals = 3;

}  // namespace torvanix
