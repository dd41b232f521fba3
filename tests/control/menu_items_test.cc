// What the menu items do: each benchmark from its sub-menu item, the self-test from the main
// menu, and the way back to the menu that called them.
#include <gtest/gtest.h>

#include <string>

#include "support/benchmark_texts.h"
#include "support/program_run.h"

namespace torvanix {
namespace {

using testing::kOneDoublePrompt;
using testing::kOneSinglePrompt;
using testing::kTwoDoublePrompt;
using testing::kTwoSinglePrompt;
using testing::ProgramRun;
using testing::ResultRow;

// Scripted keys drive a whole program and the screen model is read afterwards, so one case covers
// menu choice, operand entry, arithmetic and number layout together. A run that returns -1 stopped
// at a wait with its script used up, which leaves the screen as it stood there. Each benchmark
// case starts two programs: the first stops on the Double result, the second gets one key more and
// must be back in its sub-menu.
TEST(MenuItemsTest, EveryBenchmarkFromItsMenuItem) {
  struct Case {
    const char* menuKeys;  // main-menu item, then sub-menu item
    const char* heading;
    bool twoOperands;
    // One past the count in the heading, as a finished counting loop leaves its index: 20,000
    // gives 20001.
    Integer loopIndexAfter;
    const char* typed;
    const char* singleText;
    const char* doubleText;
  };
  // Positive results carry a blank where the minus sign would stand. Item 14 comes twice: dividing
  // by zero must show the largest number of each precision and still go on, and the root of -4
  // must show 0.
  const Case cases[] = {
      {"11", "20,000 additions", true, 20001, "1.5,2.5", " 4", " 4"},
      {"12", "20,000 subtractions", true, 20001, "1,3", "-2", "-2"},
      {"13", "20,000 multiplications", true, 20001, "1.5,2.5", " 3.75", " 3.75"},
      {"14", "20,000 divisions", true, 20001, "1,4", " .25", " .25"},
      {"14", "20,000 divisions", true, 20001, "1,0", " 1.701412E+38", " 1.701411834604692D+38"},
      {"15", "20,000 square roots", false, 20001, "-4", " 0", " 0"},
      {"21", "5,000 sines", false, 5001, "1", " .841471", " .8414709848078965"},
      {"22", "5,000 cosines", false, 5001, "1", " .5403023", " .5403023058681398"},
      {"23", "5,000 tangents", false, 5001, "1", " 1.557408", " 1.557407724654902"},
      {"24", "5,000 arctangents", false, 5001, "1", " .7853982", " .7853981633974483"},
      {"31", "5,000 Exponents", false, 5001, "1", " 2.718282", " 2.718281828459045"},
      {"32", "5,000 Natural Logs", false, 5001, "10", " 2.302585", " 2.302585092994046"},
      {"33", "5,000 Powers", true, 5001, "2,10", " 1024", " 1024"},
  };
  for (const Case& c : cases) {
    // The script ends at the Double result's wait, so the screen is the finished benchmark.
    ProgramRun run;
    const std::string typed = c.typed;
    // For subtraction the script is 12, then 1,3 and Enter for Single, k to end that result's
    // wait, then 1,3 and Enter again for Double.
    run.terminal.QueueText(std::string(c.menuKeys) + typed + "\rk" + typed + "\r");
    EXPECT_EQ(run.Run(), -1);
    const Screen& shown = run.program.console.screen;
    const std::string singlePrompt = c.twoOperands ? kTwoSinglePrompt : kOneSinglePrompt;
    const std::string doublePrompt = c.twoOperands ? kTwoDoublePrompt : kOneDoublePrompt;
    // A row of blanks gives an empty text, since npos + 1 wraps to 0.
    auto row = [&](int r) {
      const std::string text = shown.RowText(r);
      return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(row(1), c.heading);
    EXPECT_EQ(row(3), singlePrompt + typed) << c.heading;
    EXPECT_EQ(row(7), ResultRow(c.singleText)) << c.heading;
    EXPECT_EQ(row(9), doublePrompt + typed) << c.heading;
    EXPECT_EQ(row(13), ResultRow(c.doubleText)) << c.heading;
    EXPECT_EQ(run.program.vars.LoopIndex, c.loopIndexAfter) << c.heading;
    // A key ends that wait, and the same sub-menu is drawn again.
    ProgramRun back;
    back.terminal.QueueText(std::string(c.menuKeys) + typed + "\rk" + typed + "\rk");
    EXPECT_EQ(back.Run(), -1);
    // Offset 24 is column 25, where the title starts at 80 columns; six letters are enough to tell
    // the three sub-menus apart.
    EXPECT_EQ(back.program.console.screen.RowText(5).substr(24, 6),
              std::string(c.menuKeys[0] == '1'   ? "Simple"
                          : c.menuKeys[0] == '2' ? "Trigon"
                                                 : "Transc"))
        << c.heading;
  }
}

TEST(MenuItemsTest, MainMenuItemFourRunsTheSelfTestAndComesBack) {
  ProgramRun run;
  run.terminal.QueueText("4 ");
  EXPECT_EQ(run.Run(), -1);
  EXPECT_TRUE(run.terminal.scriptDone()) << "the blank ended the self-test's wait";
  // Item 5 on row 15 belongs to the main menu alone; the sub-menus end higher up.
  EXPECT_EQ(run.program.console.screen.RowText(15).substr(20, 20), "5   Terminate Test  ");
}

}  // namespace
}  // namespace torvanix
