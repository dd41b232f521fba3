/*
 * Ties the text of each menu item to its action as constant data, which the loops in menus.cc draw
 * and dispatch by item number. The sub-menus come first because the main menu's items hold their
 * addresses. An item with an empty action runs nothing, and being last in its sub-menu it is the
 * one that ends that menu's loop.
 */
#include "control/menu_tables.h"

#include "selftest/self_test.h"

namespace torvanix {

namespace {

// The indexes are positions in kBenchmarkTable: reordering that table would silently make an item
// run another benchmark.
constexpr MenuItem kSimpleOpsItems[] = {
    {"Addition", &kBenchmarkTable[0]},       {"Subtraction", &kBenchmarkTable[1]},
    {"Multiplication", &kBenchmarkTable[2]}, {"Division", &kBenchmarkTable[3]},
    {"Square Roots", &kBenchmarkTable[4]},   {"Return to Main Menu", {}},
};
constexpr MenuItem kTrigItems[] = {
    {"sine", &kBenchmarkTable[5]},    {"cosine", &kBenchmarkTable[6]},
    {"tangent", &kBenchmarkTable[7]}, {"arctangent", &kBenchmarkTable[8]},
    {"Return to Main Menu", {}},
};
constexpr MenuItem kTranscItems[] = {
    {"exponent", &kBenchmarkTable[9]},
    {"natural log", &kBenchmarkTable[10]},
    {"powers", &kBenchmarkTable[11]},
    {"Return to Main Menu", {}},
};

}  // namespace

constinit const MenuTable SimpleOpsMenu = {"Simple Operations - Select Option", kSimpleOpsItems};
constinit const MenuTable TrigMenu = {"Trigonometrics - Select Option", kTrigItems};
constinit const MenuTable TranscMenu = {"Transcendentals - Select Option", kTranscItems};

namespace {

// The unary plus turns the lambda into a plain function pointer, the type the action variant
// holds.
constexpr MenuItem kMainItems[] = {
    {"Test Simple Operations", &SimpleOpsMenu},
    {"Test Trigonometrics", &TrigMenu},
    {"Test Transcendentals", &TranscMenu},
    {"Overall 8087 diagnostics", RunSelfTest},
    {"Terminate Test", +[](Program& program) { Terminate(program.console); }},
};

}  // namespace

constinit const MenuTable MainMenu = {"Main Menu - Select Option", kMainItems};

}  // namespace torvanix
