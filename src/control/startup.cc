#include "control/startup.h"

#include <cstdint>

#include "control/menus.h"

namespace torvanix {

namespace {

MenuTable MakeMenu(const char* title, std::initializer_list<const char*> items) {
  MenuTable table;
  table.title = title;
  for (const char* item : items) table.items.emplace_back(item);
  table.count = static_cast<Integer>(table.items.size());
  return table;
}

}  // namespace

void InitMenuTables(ProgramState& vars) {
  vars.MainMenu = MakeMenu("Main Menu - Select Option",
                           {"Test Simple Operations", "Test Trigonometrics", "Test Transcendentals",
                            "Overall 8087 diagnostics", "Terminate Test"});
  vars.SimpleOpsMenu = MakeMenu("Simple Operations - Select Option",
                                {"Addition", "Subtraction", "Multiplication", "Division",
                                 "Square Roots", "Return to Main Menu"});
  vars.TrigMenu = MakeMenu("Trigonometrics - Select Option",
                           {"sine", "cosine", "tangent", "arctangent", "Return to Main Menu"});
  vars.TranscMenu = MakeMenu("Transcendentals - Select Option",
                             {"exponent", "natural log", "powers", "Return to Main Menu"});
}

void StartUp(Program& program) {
  // Step 1: every variable 0 or empty.
  program.vars = ProgramState{};
  // Step 2: the console's starting state (break capture belongs to the terminal).
  OpenConsole(program.console);
  // Steps 3 to 5: no unit check; the references are constants of the checks that use them; the
  // menu tables.
  InitMenuTables(program.vars);
  // Step 6: the main menu, which never returns.
  RunMainMenu(program);
}

}  // namespace torvanix
