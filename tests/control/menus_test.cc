// The four menu screens as whole text, and single-key selection with scripted keys.
#include "control/menus.h"

#include <gtest/gtest.h>

#include "support/program_run.h"

namespace torvanix {
namespace {

using testing::ExpectedScreen;
using testing::FakeExit;
using testing::ProgramRun;
using testing::ScanKey;
using testing::ScreenText;

// Compares whole screens, text and cursor together, with expected ones built from row-numbered
// texts, after feeding the program a short key script. A script that runs out leaves the program
// waiting in a menu and returns -1, so the screen compared is the one that the last key led to;
// only Terminate returns an exit status. The last test calls the decoding of a key's text
// directly, without a program. The 24 blanks here put a text at column 25.
const std::string kPad24(24, ' ');

// The cursor is a parameter because the same text is expected twice: hidden on row 16 while the
// menu waits, and visible on row 17 after Terminate.
std::string MainMenuScreen(int cursorRow, int cursorColumn, bool visible) {
  return ExpectedScreen(80, cursorRow, cursorColumn, visible,
                        {"05:" + kPad24 + "TORVANIX Version 1.0",
                         "06:" + kPad24 + "Copyright (C) 2026 The TORVANIX Authors",
                         "07:" + kPad24 + "Written in ZEPHRAL (tm) ", "08:" + kPad24 + " ",
                         "09:" + kPad24 + "Main Menu - Select Option",
                         "10: ", "11:                    1   Test Simple Operations",
                         "12:                    2   Test Trigonometrics",
                         "13:                    3   Test Transcendentals",
                         "14:                    4   Overall 8087 diagnostics",
                         "15:                    5   Terminate Test"});
}

// While a sub-menu waits, the hidden cursor stands on the row below its last item: row 13 here, 12
// and 11 for the two shorter menus.
const std::string kSimpleOpsScreen = ExpectedScreen(
    80, 13, 1, false,
    {"05:" + kPad24 + "Simple Operations - Select Option",
     "06: ", "07:                    1   Addition", "08:                    2   Subtraction",
     "09:                    3   Multiplication", "10:                    4   Division",
     "11:                    5   Square Roots", "12:                    6   Return to Main Menu"});

const std::string kTrigScreen = ExpectedScreen(
    80, 12, 1, false,
    {"05:" + kPad24 + "Trigonometrics - Select Option", "06: ", "07:                    1   sine",
     "08:                    2   cosine", "09:                    3   tangent",
     "10:                    4   arctangent", "11:                    5   Return to Main Menu"});

const std::string kTranscScreen = ExpectedScreen(
    80, 11, 1, false,
    {"05:" + kPad24 + "Transcendentals - Select Option",
     "06: ", "07:                    1   exponent", "08:                    2   natural log",
     "09:                    3   powers", "10:                    4   Return to Main Menu"});

TEST(MenuScreenTest, EachMenuAtEightyColumns) {
  struct Case {
    const char* keys;
    const std::string expected;
  };
  const Case cases[] = {
      {"", MainMenuScreen(16, 1, false)},
      {"1", kSimpleOpsScreen},
      {"2", kTrigScreen},
      {"3", kTranscScreen},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    run.terminal.QueueText(c.keys);
    EXPECT_EQ(run.Run(), -1);
    EXPECT_EQ(run.Text(), c.expected) << "keys '" << c.keys << "'";
    // The model and the last screen handed to the terminal are compared separately, so a menu that
    // was printed but not shown would fail here.
    EXPECT_EQ(ScreenText(run.terminal.shown()), c.expected) << "what the terminal was shown";
  }
}

// From column 25 a 40-column row has 16 places left. "Terminate Test" has 14 characters and stays
// beside its number, while "Test Simple Operations" has 22 and moves to column 1 of the next row.
// Eight texts move in this way, which takes the cursor from row 16 to row 24.
TEST(MenuScreenTest, FortyColumnsMoveTextsThatDoNotFitAfterColumn25) {
  ProgramRun run(40);
  EXPECT_EQ(run.Run(), -1);
  const std::string pad(24, ' ');
  EXPECT_EQ(run.Text(),
            ExpectedScreen(
                40, 24, 1, false,
                {"05:" + pad, "06:TORVANIX Version 1.0", "07:" + pad,
                 "08:Copyright (C) 2026 The TORVANIX Authors", "09:" + pad,
                 "10:Written in ZEPHRAL (tm) ", "11:" + pad + " ", "12:" + pad,
                 "13:Main Menu - Select Option", "14: ", "15:                    1",
                 "16:Test Simple Operations", "17:                    2", "18:Test Trigonometrics",
                 "19:                    3", "20:Test Transcendentals", "21:                    4",
                 "22:Overall 8087 diagnostics", "23:                    5   Terminate Test"}));
}

// Only the title and "Return to Main Menu", 19 characters long, are too wide here, so the cursor
// ends two rows lower than at 80 columns, on 13 instead of 11.
TEST(MenuScreenTest, FortyColumnSubMenus) {
  const std::string pad(24, ' ');
  ProgramRun run(40);
  run.terminal.QueueText("3");
  EXPECT_EQ(run.Run(), -1);
  EXPECT_EQ(run.Text(), ExpectedScreen(40, 13, 1, false,
                                       {"05:" + pad, "06:Transcendentals - Select Option",
                                        "07: ", "08:                    1   exponent",
                                        "09:                    2   natural log",
                                        "10:                    3   powers",
                                        "11:                    4", "12:Return to Main Menu"}));
}

TEST(MenuBehaviourTest, KeysThatSelectNothingChangeNothing) {
  ProgramRun run;
  run.terminal.QueueKeys({"0", "a", "Z", " ", "\r", "\x1b", "+", "-", ".", "&", "\x03",
                          ScanKey(0x48), ScanKey(0x3B), ScanKey(0x1E)});
  // A break requested at the menu must not end the program either: the run still returns -1 with
  // the menu intact.
  run.terminal.RequestBreak();
  EXPECT_EQ(run.Run(), -1);
  EXPECT_EQ(run.Text(), MainMenuScreen(16, 1, false));
  EXPECT_EQ(run.program.vars.Choice, 0);
  EXPECT_EQ(run.terminal.showCount(), 1) << "ignored keys never redraw";
}

// A digit beyond the last item must neither open anything nor leave the menu. In "356789" the 3
// opens the menu of four items, and 5 to 9 are then all out of its range.
TEST(MenuBehaviourTest, ChoicesAboveTheCountRedrawTheSameMenu) {
  struct Case {
    const char* keys;
    std::string expected;
  };
  const Case cases[] = {
      {"6789", MainMenuScreen(16, 1, false)},
      {"1789", kSimpleOpsScreen},
      {"26789", kTrigScreen},
      {"356789", kTranscScreen},
  };
  for (const Case& c : cases) {
    ProgramRun run;
    run.terminal.QueueText(c.keys);
    EXPECT_EQ(run.Run(), -1);
    EXPECT_EQ(run.Text(), c.expected) << c.keys;
  }
}

TEST(MenuBehaviourTest, LastItemOfASubMenuReturnsToTheMainMenu) {
  // The last script makes three round trips, 16, 25 and 34, and then opens the first sub-menu,
  // which shows that returning leaves the main menu usable.
  for (const char* keys : {"16", "25", "34", "1625341"}) {
    ProgramRun run;
    run.terminal.QueueText(keys);
    EXPECT_EQ(run.Run(), -1);
    // Keys pair up as open and return, so an odd count ends inside a sub-menu; the only odd script
    // ends with 1, hence the Simple Operations screen.
    const bool endsInSubMenu = std::string(keys).size() % 2 == 1;
    EXPECT_EQ(run.Text(), endsInSubMenu ? kSimpleOpsScreen : MainMenuScreen(16, 1, false)) << keys;
  }
}

TEST(MenuBehaviourTest, TerminateLeavesTheMenuAndShowsTheCursorOnRow17) {
  ProgramRun run;
  run.terminal.QueueText("5");
  EXPECT_EQ(run.Run(), 0);
  EXPECT_TRUE(run.terminal.exited());
  // Read from the terminal, not the model: the moved and visible cursor must have been shown
  // before the program exited.
  EXPECT_EQ(ScreenText(run.terminal.shown()), MainMenuScreen(17, 1, true));
  EXPECT_EQ(run.program.console.screen.state.cursorFirstScanLine, kUnderlineFirstScanLine);
}

// A text with no leading number gives 0, the choice that menus ignore. Blanks and tabs are skipped
// even between digits, so "1 2" is 12; reading stops at the first character that cannot belong to
// a number, so "\t3x" is 3; and a fraction is rounded, not cut off, so "2.5" is 3.
TEST(DecodeChoiceTest, KeyTextsGiveTheirChoice) {
  struct Case {
    std::string text;
    Integer choice;
  };
  const Case cases[] = {
      {"1", 1},    {"9", 9},    {"0", 0},           {"a", 0},           {"+", 0},
      {"-", 0},    {".", 0},    {"&", 0},           {" ", 0},           {"\r", 0},
      {"\x1b", 0}, {"\x03", 0}, {ScanKey(0x48), 0}, {ScanKey(0x02), 0}, {" 7", 7},
      {"\t3x", 3}, {"1 2", 12}, {"2.5", 3},         {"-4", -4},
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeChoice(c.text), c.choice) << c.text;
}

}  // namespace
}  // namespace torvanix
