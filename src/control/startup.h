// Start-up: the program variables, the menu tables, then the main menu.
#pragma once

#include "program/program.h"

namespace torvanix {

// Starts the program and runs it; it ends only through Terminate.
[[noreturn]] void StartUp(Program& program);
// Fills the four menu tables with their titles and items.
void InitMenuTables(ProgramState& vars);

}  // namespace torvanix
