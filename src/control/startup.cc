#include "control/startup.h"

#include "control/menus.h"

namespace torvanix {

void StartUp(Program& program) {
  // Step 1: every variable 0 or empty.
  program.vars = ProgramState{};
  // Step 2: the console's starting state (break capture belongs to the terminal).
  OpenConsole(program.console);
  // Steps 3 to 5: no unit check. The references and the menu tables are constant data, held
  // with the checks and the menus that read them, so there is nothing left to assign.
  // Step 6: the main menu, which never returns.
  RunMainMenu(program);
}

}  // namespace torvanix
