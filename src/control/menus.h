// The four menu screens, single-key selection and the dispatch of each item.
#pragma once

#include "control/menu_tables.h"
#include "program/program.h"

namespace torvanix {

// Returns the menu choice a key text stands for: a decimal number read from its start, or 0.
Integer DecodeChoice(const String& keyText);
// Polls until a key decodes to a choice from 1 to 9, stores it in Choice and returns it.
Integer ReadChoice(Program& program);
// Clears the screen and draws a menu, with the title block above it when asked.
void DrawMenu(Program& program, const MenuTable& table, bool withTitleBlock);
// The main menu loop; leaves only through Terminate.
[[noreturn]] void RunMainMenu(Program& program);
// A sub-menu loop; returns when the table's last item is chosen.
void RunSubMenu(Program& program, const MenuTable& table);

}  // namespace torvanix
