// Start-up: the program variables and the console's starting state, then the main menu.
#pragma once

#include "program/program.h"

namespace torvanix {

// Starts the program and runs it; it ends only through Terminate.
[[noreturn]] void StartUp(Program& program);

}  // namespace torvanix
