// The four menus as data: each item's text together with what choosing it does.
#pragma once

#include <span>
#include <variant>

#include "bench/benchmark_table.h"
#include "program/program.h"

namespace torvanix {

struct MenuTable;

// What choosing an item does: open a sub-menu, run a benchmark or another subroutine, or
// nothing at all, which only the last item of a sub-menu does: it leaves the menu.
using MenuAction =
    std::variant<std::monostate, const MenuTable*, const BenchmarkDefinition*, void (*)(Program&)>;

struct MenuItem {
  const char* text;
  MenuAction action;
};

// A menu screen: its title and its items, numbered from 1. The item numbered count always
// leaves the menu.
struct MenuTable {
  const char* title;
  std::span<const MenuItem> items;  // items[k - 1] is item k

  constexpr Integer count() const { return static_cast<Integer>(items.size()); }
};

extern const MenuTable MainMenu;
extern const MenuTable SimpleOpsMenu;
extern const MenuTable TrigMenu;
extern const MenuTable TranscMenu;

}  // namespace torvanix
