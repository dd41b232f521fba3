/*
 * Draws a menu, waits for a key that stands for a number, and runs the action of the item so
 * numbered, over and over. A sub-menu runs nested inside the main menu's Dispatch call, so
 * returning from it lands back in the main loop, which redraws. The key text, the choice and the
 * drawing index live in program.vars, where the actions can see and change them, and the sub-menu
 * loop relies on that Choice to know when to leave.
 */
#include "control/menus.h"

#include <array>
#include <variant>

#include "bench/benchmarks.h"
#include "entry/parse_number.h"
#include "program/keys.h"
#include "screen/print.h"

namespace torvanix {

namespace {

constexpr int kMenuTopRow = 5;
constexpr int kTitleColumn = 25;
constexpr int kItemNumberColumn = 20;

// The title block above the main menu; the third line keeps its trailing blank.
constexpr std::array<const char*, 4> kTitleBlock = {"TORVANIX Version 1.0",
                                                    "Copyright (C) 2026 The TORVANIX Authors",
                                                    "Written in ZEPHRAL (tm) ", " "};

// Calls the action of item choice of the table, when the table has such an item.
void Dispatch(Program& program, const MenuTable& table, Integer choice) {
  // ReadChoice lets through 1 to 9 whatever the menu's length, so 9 on the five-item main menu
  // ends here and the menu is just drawn again.
  if (choice < 1 || choice > table.count()) return;
  const MenuAction& action = table.items[static_cast<std::size_t>(choice - 1)].action;
  // The empty action of a "Return to Main Menu" item matches none of these branches; RunSubMenu
  // does the leaving.
  if (const auto* subMenu = std::get_if<const MenuTable*>(&action)) {
    RunSubMenu(program, **subMenu);
  } else if (const auto* bench = std::get_if<const BenchmarkDefinition*>(&action)) {
    RunBenchmark(program, **bench);
  } else if (const auto* subroutine = std::get_if<void (*)(Program&)>(&action)) {
    (*subroutine)(program);
  }
}

}  // namespace

// Text without a leading number gives 0, which ReadChoice refuses: "x" and "" both do. "2.5" gives
// 3 and "-3" gives -3.
Integer DecodeChoice(const String& keyText) {
  // Step 1: blanks are skipped, then an optional sign.
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < keyText.size() && IsBlank(keyText[at])) ++at;
  };
  skipBlanks();
  bool negative = false;
  if (at < keyText.size() && (keyText[at] == '+' || keyText[at] == '-')) {
    negative = keyText[at] == '-';
    ++at;
  }
  // Step 2: the digits, with at most one point; the first other character ends the number.
  long whole = 0;
  bool point = false;
  bool roundUp = false;
  // Blanks are skipped before each character, so they may also stand between digits: "1 2" reads
  // as 12.
  for (skipBlanks(); at < keyText.size(); ++at, skipBlanks()) {
    const char c = keyText[at];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') break;
    // Only the first digit after the point matters, so "2.49" gives 2. The sign is applied after
    // rounding, so "-2.5" gives -3.
    if (point) {
      roundUp = c >= '5';
      break;
    }
    // Once whole has reached 100000 further digits are dropped. It can thus be at most 999999,
    // which cannot overflow a long, and is still large enough to be cut to 32767 below.
    if (whole < 100000) whole = whole * 10 + (c - '0');
  }
  // Step 3: the nearest Integer; values beyond 9 never select anything anyway.
  if (roundUp) ++whole;
  if (whole > 32767) whole = 32767;
  return static_cast<Integer>(negative ? -whole : whole);
}

Integer ReadChoice(Program& program) {
  FlushConsole(program.console);
  for (;;) {
    program.vars.KeyString = PollKey(program);
    // With no key to decode, the loop blocks in WaitForKey instead of spinning, then polls again.
    if (program.vars.KeyString.empty()) {
      program.console.terminal.WaitForKey();
      continue;
    }
    program.vars.Choice = DecodeChoice(program.vars.KeyString);
    if (program.vars.Choice >= 1 && program.vars.Choice <= 9) return program.vars.Choice;
  }
}

void DrawMenu(Program& program, const MenuTable& table, bool withTitleBlock) {
  Screen& screen = program.console.screen;
  screen.ClearScreen();
  screen.Locate(kMenuTopRow, 1);
  if (withTitleBlock) {
    for (const char* line : kTitleBlock) {
      BeginPrint(screen);
      PrintTab(screen, kTitleColumn);
      PrintString(screen, line, PrintSep::EndLine);
    }
  }
  BeginPrint(screen);
  PrintTab(screen, kTitleColumn);
  PrintString(screen, table.title, PrintSep::EndLine);
  BeginPrint(screen);
  PrintString(screen, " ", PrintSep::EndLine);
  // A reference to the shared LoopIndex, which is left at count + 1 when the menu is drawn.
  Integer& index = program.vars.LoopIndex;
  for (index = 1; index <= table.count(); ++index) {
    BeginPrint(screen);
    PrintTab(screen, kItemNumberColumn);
    PrintInteger(screen, index, PrintSep::Join);
    PrintTab(screen, kTitleColumn);
    PrintString(screen, table.items[static_cast<std::size_t>(index - 1)].text, PrintSep::EndLine);
  }
}

void RunMainMenu(Program& program) {
  for (;;) {
    DrawMenu(program, MainMenu, true);
    const Integer choice = ReadChoice(program);
    Dispatch(program, MainMenu, choice);
  }
}

void RunSubMenu(Program& program, const MenuTable& table) {
  const Integer count = table.count();
  for (;;) {
    DrawMenu(program, table, false);
    const Integer choice = ReadChoice(program);
    Dispatch(program, table, choice);
    // Tests the shared Choice, not the local copy: an action that stores another value there
    // decides whether the menu leaves.
    if (program.vars.Choice == count) return;
  }
}

}  // namespace torvanix
