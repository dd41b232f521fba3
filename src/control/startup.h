// Start-up: the program variables, the reference values, the menu tables, then the main menu.
#pragma once

#include "program/program.h"

namespace torvanix {

// Starts the program and runs it; it ends only through Terminate.
[[noreturn]] void StartUp(Program& program);
// Copies the seven reference Double values from their stored bit patterns.
void AssignReferenceValues(ProgramState& vars);
// Fills the four menu tables with their titles and items.
void InitMenuTables(ProgramState& vars);

}  // namespace torvanix
