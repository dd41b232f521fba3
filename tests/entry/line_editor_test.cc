// The line editor: key scripts in, then the entry, its echo and the cursor.
#include "entry/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/console_fixture.h"
#include "support/screen_text.h"

namespace torvanix {
namespace {

using testing::ConsoleFixture;
using testing::ExpectedScreen;
using testing::FakeExit;
using testing::ScanKey;
using testing::ScreenText;
using testing::ScriptExhausted;

const std::string kLeft = ScanKey(0x4B);
const std::string kRight = ScanKey(0x4D);
const std::string kIns = ScanKey(0x52);
const std::string kDel = ScanKey(0x53);
const std::string kEnd = ScanKey(0x4F);
const std::string kCtrlEnd = ScanKey(0x75);
const std::string kBackspace = "\b";
const std::string kEsc = "\x1b";
const std::string kTab = "\t";
const std::string kEnter = "\r";

// Writes "? " so that the entry starts at startColumn of row, then queues the keys.
void StartEntry(ConsoleFixture& fixture, int row, int startColumn,
                const std::vector<std::string>& keys) {
  fixture.console.screen.Locate(row, startColumn - 2);
  fixture.Write("? ");
  for (const std::string& key : keys) {
    if (key.size() > 1 && key[0] != '\0') {
      fixture.terminal.QueueText(key);  // several typed characters
    } else {
      fixture.terminal.QueueKey(key);
    }
  }
}

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

TEST(LineEditorTest, KeyScriptsEditTheEntryAndItsEcho) {
  struct Case {
    const char* name;
    int startColumn;
    bool insertMode;
    std::vector<std::string> keys;  // Enter follows
    std::string text;
    std::vector<std::string> rows;  // rows 3 on, from column 1
    int cursorRow, cursorColumn;
    int errorSignals;
  };
  const std::string L = kLeft, R = kRight;
  const Case cases[] = {
      {"typing", 3, false, {"abc"}, "abc", {"? abc"}, 3, 6, 0},
      {"overwrite", 3, false, {"abc", L, L, "X"}, "aXc", {"? aXc"}, 3, 5, 0},
      {"insert", 3, false, {"abc", L, L, kIns, "XY"}, "aXYbc", {"? aXYbc"}, 3, 6, 0},
      {"left leaves insert mode", 3, true, {"abc", L, L, "X"}, "aXc", {"? aXc"}, 3, 5, 0},
      {"Backspace keeps insert mode",
       3,
       false,
       {"abcd", L, L, kIns, kBackspace, "X"},
       "aXcd",
       {"? aXcd"},
       3,
       5,
       0},
      {"Enter inside returns it all", 3, false, {"abc", L, L}, "abc", {"? abc"}, 3, 4, 0},
      {"Backspace at the end", 3, false, {"abc", kBackspace}, "ab", {"? ab"}, 3, 5, 0},
      {"Backspace at the start", 3, false, {"ab", L, L, kBackspace}, "ab", {"? ab"}, 3, 3, 0},
      {"Backspace inside", 3, false, {"abcd", L, L, kBackspace}, "acd", {"? acd"}, 3, 4, 0},
      {"Del inside", 3, false, {"abcd", L, L, kDel}, "abd", {"? abd"}, 3, 5, 0},
      {"Ctrl-Backspace is Del", 3, false, {"abcd", L, L, "\x7f"}, "abd", {"? abd"}, 3, 5, 0},
      {"Del at the end", 3, false, {"ab", kDel}, "ab", {"? ab"}, 3, 5, 0},
      {"Esc starts again", 3, false, {"abc", kEsc, "z"}, "z", {"? z"}, 3, 4, 0},
      {"End", 3, false, {"abc", L, L, kEnd, "d"}, "abcd", {"? abcd"}, 3, 7, 0},
      {"Ctrl-End cuts", 3, false, {"abcdef", L, L, L, kCtrlEnd}, "abc", {"? abc"}, 3, 6, 0},
      {"Ctrl-E cuts", 3, false, {"abcdef", L, L, L, "\x05", "x"}, "abcx", {"? abcx"}, 3, 7, 0},
      {"right stops at the end", 3, false, {"ab", L, L, R, R, R, "c"}, "abc", {"? abc"}, 3, 6, 0},
      {"Ctrl-] moves left", 3, false, {"ab", "\x1d", "X"}, "aX", {"? aX"}, 3, 5, 0},
      {"refused keys",
       3,
       false,
       {"ab", ScanKey(0x48), ScanKey(0x50), ScanKey(0x47), ScanKey(0x77), ScanKey(0x73),
        ScanKey(0x74), ScanKey(0x3B), ScanKey(0x44), ScanKey(0x49), ScanKey(0x51), ScanKey(0x2D),
        "\x02", "\x06", "\n", "\x0b", "\x0c", "\x1e", "\x1f"},
       "ab",
       {"? ab"},
       3,
       5,
       18},
      // The bell is kept in the entry and rings; its cell keeps what it showed.
      {"Ctrl-G", 3, false, {"a", "\x07", "b"}, std::string{'a', '\x07', 'b'}, {"? a b"}, 3, 6, 0},
      // Moved by an insert, the characters after a bell keep to their own cells.
      {"insert before a bell",
       3,
       false,
       {"a", "\x07", "bc", L, L, L, L, kIns, "X"},
       "Xa\x07"
       "bc",
       {"? Xabbc"},
       3,
       4,
       0},
      {"Ctrl-PgDn enters code 1", 3, false, {"a", ScanKey(0x76)}, "a\x01", {"? a\x01"}, 3, 5, 0},
      {"Tab from column 65", 65, false, {kTab}, std::string(7, ' '), {}, 3, 72, 0},
      {"Tab from column 72", 72, false, {kTab}, std::string(8, ' '), {}, 3, 80, 0},
      {"Tab overwrites", 3, false, {"abcdef", L, L, L, L, kTab}, "ab   f", {"? ab   f"}, 3, 8, 0},
      {"Tab inserts", 3, false, {"ab", L, kIns, kTab}, "a    b", {"? a    b"}, 3, 8, 0},
      {"left across a row end", 78, false, {"abcd", L, L}, "abcd", {"", "d"}, 3, 80, 0},
      {"right across a row end", 78, false, {"abcd", L, L, L, R, R}, "abcd", {"", "d"}, 4, 1, 0},
      {"insert across a row end", 78, false, {"abc", L, L, kIns, "X"}, "aXbc", {"", "c"}, 3, 80, 0},
      {"Del across a row end", 78, false, {"abcd", L, L, L, kDel}, "acd", {"", ""}, 3, 79, 0},
  };
  for (const Case& c : cases) {
    ConsoleFixture fixture;
    fixture.console.insertMode = c.insertMode;
    StartEntry(fixture, 3, c.startColumn, c.keys);
    fixture.terminal.QueueKey(kEnter);
    const String text = EditLine(fixture.console);
    const Screen& screen = fixture.console.screen;
    EXPECT_EQ(text, c.text) << c.name;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
      std::string expected = c.rows[i];
      // Rows that begin at column 76 hold "? " and the start of the entry.
      if (c.startColumn == 78 && i == 0) expected = std::string(75, ' ') + "? " + c.text;
      EXPECT_EQ(screen.RowText(3 + static_cast<int>(i)), Padded(expected)) << c.name;
    }
    EXPECT_EQ(screen.state.row, c.cursorRow) << c.name;
    EXPECT_EQ(screen.state.column, c.cursorColumn) << c.name;
    EXPECT_EQ(fixture.terminal.errorSignals(), c.errorSignals) << c.name;
    EXPECT_FALSE(fixture.console.insertMode) << c.name << ": Enter leaves insert mode";
    EXPECT_FALSE(screen.state.cursorVisible) << c.name;
  }
}

TEST(LineEditorTest, FortyColumnRowsEndAtColumn40) {
  ConsoleFixture fixture(40);
  StartEntry(fixture, 3, 38, {"abcd", kLeft, kLeft});
  EXPECT_THROW(EditLine(fixture.console), ScriptExhausted);
  EXPECT_EQ(fixture.console.screen.RowText(4), "d" + std::string(39, ' '));
  EXPECT_EQ(fixture.console.screen.state.row, 3);
  EXPECT_EQ(fixture.console.screen.state.column, 40);

  ConsoleFixture cleared(40);
  StartEntry(cleared, 3, 38, {"abcd", kEsc, kEnter});
  EXPECT_EQ(EditLine(cleared.console), "");
  EXPECT_EQ(cleared.Text(),
            ExpectedScreen(40, 3, 38, false, {"03:" + std::string(35, ' ') + "? "}));
}

TEST(LineEditorTest, CursorIsShownOnlyWhileAKeyIsAwaitedInTheShapeOfTheMode) {
  struct Case {
    const char* name;
    std::vector<std::string> keys;
    int firstScanLine;
    int column;
  };
  const Case cases[] = {
      {"overwrite", {"a"}, kUnderlineFirstScanLine, 4},
      {"insert", {"a", kIns}, kInsertFirstScanLine, 4},
      {"insert switched off", {"a", kIns, kLeft}, kUnderlineFirstScanLine, 3},
  };
  for (const Case& c : cases) {
    ConsoleFixture fixture;
    StartEntry(fixture, 3, 3, c.keys);
    EXPECT_THROW(EditLine(fixture.console), ScriptExhausted) << c.name;
    // The terminal was shown the screen just before the editor blocked.
    const ScreenState& shown = fixture.terminal.shown().state;
    EXPECT_TRUE(shown.cursorVisible) << c.name;
    EXPECT_EQ(shown.cursorFirstScanLine, c.firstScanLine) << c.name;
    EXPECT_EQ(shown.cursorLastScanLine, kCursorLastScanLine) << c.name;
    EXPECT_EQ(shown.column, c.column) << c.name;
  }
}

TEST(LineEditorTest, InsertModeOutlivesAnEntryOnlyWhenNoKeySwitchesItOff) {
  ConsoleFixture fixture;
  StartEntry(fixture, 3, 3, {kIns, "ab", kBackspace, kDel, kTab, kIns, kIns});
  EXPECT_THROW(EditLine(fixture.console), ScriptExhausted);
  EXPECT_TRUE(fixture.console.insertMode);
}

// A full entry from row 22 fills rows 22 to 25's worth of cells, so the echo scrolls once
// and the start moves up to row 21 with it.
// A bell in the last cell of row 24 takes that cell like any character: the text area scrolls
// and the entry goes on in row 24, never on the function-key row.
TEST(LineEditorTest, BellInTheLastCellOfTheTextAreaScrolls) {
  ConsoleFixture fixture;
  StartEntry(fixture, 24, 79, {"a", "\x07", "xyz", kEnter});
  EXPECT_EQ(EditLine(fixture.console), "a\x07xyz");
  EXPECT_EQ(fixture.Text(),
            ExpectedScreen(80, 24, 4, false, {"23:" + std::string(76, ' ') + "? a", "24:xyz"}));
}

TEST(LineEditorTest, FullEntrySpansRowsScrollsAndRefusesMore) {
  ConsoleFixture fixture;
  fixture.console.screen.Locate(1, 1);
  fixture.Write("top");
  std::string full;
  for (int i = 0; i < 255; ++i) full.push_back(static_cast<char>('a' + i % 26));
  StartEntry(fixture, 22, 3, {full.substr(0, 254)});
  fixture.terminal.QueueKeys({kTab, full.substr(254), "x", kTab});  // only the 255th is taken
  fixture.terminal.QueueKeys({kLeft, kIns, "y", kIns, "y", kEnter});
  EXPECT_EQ(EditLine(fixture.console), full.substr(0, 254) + "y");
  EXPECT_EQ(fixture.terminal.errorSignals(), 4);
  const std::string tail = full.substr(238, 16) + "y";
  EXPECT_EQ(fixture.Text(),
            ExpectedScreen(80, 24, 18, false,
                           {"21:? " + full.substr(0, 78), "22:" + full.substr(78, 80),
                            "23:" + full.substr(158, 80), "24:" + tail}));
}

// From column 1 a Tab after 240 characters would make 247, after 247 or 248 it would
// make 255, which is refused although it would just fit.
TEST(LineEditorTest, TabIsRefusedWhenTheEntryWouldReach255Characters) {
  struct Case {
    std::size_t length;
    std::size_t lengthAfterTab;
  };
  const Case cases[] = {{240, 247}, {246, 247}, {247, 247}, {248, 248}};
  for (const Case& c : cases) {
    ConsoleFixture fixture;
    fixture.console.screen.Locate(3, 1);
    fixture.terminal.QueueText(std::string(c.length, 'x'));
    fixture.terminal.QueueKeys({kTab, kEnter});
    EXPECT_EQ(EditLine(fixture.console).size(), c.lengthAfterTab) << c.length;
    EXPECT_EQ(fixture.terminal.errorSignals(), c.lengthAfterTab == c.length ? 1 : 0) << c.length;
  }
}

TEST(LineEditorTest, EditsOfAFullEntryKeepToItsScrolledStart) {
  ConsoleFixture fixture;
  const std::string full(255, 'q');
  StartEntry(fixture, 22, 3, {full, kBackspace, kBackspace});
  fixture.terminal.QueueKeys({kEsc, "1", kEnter});
  EXPECT_EQ(EditLine(fixture.console), "1");
  EXPECT_EQ(fixture.Text(), ExpectedScreen(80, 21, 4, false, {"21:? 1"}));
}

TEST(LineEditorTest, BreakDuringEntryEndsTheProgram) {
  struct Case {
    const char* name;
    void (*script)(testing::FakeTerminal&);
    std::string row3;
  };
  const Case cases[] = {
      {"Ctrl-Break after typing",
       [](testing::FakeTerminal& t) {
         t.QueueKeys({"1", "2", kIns});
         t.QueueBreak();
       },
       "? 12"},
      {"Ctrl-C",
       [](testing::FakeTerminal& t) {
         t.QueueKeys({"1", "\x03", "2"});
       },
       "? 1"},
      {"a pending break goes ahead of typed keys",
       [](testing::FakeTerminal& t) {
         t.QueueKeys({"1", "2"});
         t.RequestBreak();
       },
       "?"},
  };
  for (const Case& c : cases) {
    ConsoleFixture fixture;
    StartEntry(fixture, 3, 3, {});
    c.script(fixture.terminal);
    try {
      EditLine(fixture.console);
      ADD_FAILURE() << c.name << ": the entry returned";
    } catch (const FakeExit& exit) {
      EXPECT_EQ(exit.status, 0) << c.name;
    }
    EXPECT_EQ(ScreenText(fixture.terminal.shown()),
              ExpectedScreen(80, 5, 1, true, {"03:" + c.row3, "04:*Break*"}))
        << c.name;
    EXPECT_FALSE(fixture.console.insertMode) << c.name;
  }
}

}  // namespace
}  // namespace torvanix
