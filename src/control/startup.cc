#include "control/startup.h"

#include <cstdint>

#include "control/menus.h"

namespace torvanix {

namespace {

// The self-test's expected values as binary64 patterns. Five are the
// correctly rounded values; RefCos1 lies one unit in the last place above
// the correctly rounded cosine of 1 and RefTan1 one below the tangent of 1.
constexpr std::uint64_t kRefLog10Bits = 0x40026BB1BBB55516;  // ln 10
constexpr std::uint64_t kRefExp1Bits = 0x4005BF0A8B145769;   // e
constexpr std::uint64_t kRefPowerBits = 0x4415412427B83F20;  // 9.99 ** 20
constexpr std::uint64_t kRefSin1Bits = 0x3FEAED548F090CEE;   // sin 1
constexpr std::uint64_t kRefCos1Bits = 0x3FE14A280FB5068D;   // cos 1, one ulp high
constexpr std::uint64_t kRefTan1Bits = 0x3FF8EB245CBEE3A5;   // tan 1, one ulp low
constexpr std::uint64_t kRefAtn1Bits = 0x3FE921FB54442D18;   // atan 1 = pi / 4

MenuTable MakeMenu(const char* title, std::initializer_list<const char*> items) {
  MenuTable table;
  table.title = title;
  for (const char* item : items) table.items.emplace_back(item);
  table.count = static_cast<Integer>(table.items.size());
  return table;
}

}  // namespace

void AssignReferenceValues(ProgramState& vars) {
  vars.RefLog10 = DoubleFromBits(kRefLog10Bits);
  vars.RefExp1 = DoubleFromBits(kRefExp1Bits);
  vars.RefPower = DoubleFromBits(kRefPowerBits);
  vars.RefSin1 = DoubleFromBits(kRefSin1Bits);
  vars.RefCos1 = DoubleFromBits(kRefCos1Bits);
  vars.RefTan1 = DoubleFromBits(kRefTan1Bits);
  vars.RefAtn1 = DoubleFromBits(kRefAtn1Bits);
}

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
  // Steps 3 to 5: no unit check, the references, the menu tables.
  AssignReferenceValues(program.vars);
  InitMenuTables(program.vars);
  // Step 6: the main menu, which never returns.
  RunMainMenu(program);
}

}  // namespace torvanix
