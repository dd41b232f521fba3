// The cell model: control codes, wrapping at the row end, scrolling of rows 1 to 24 only.
#include "screen/screen.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace torvanix {
namespace {

using testing::ExpectedScreen;
using testing::ScreenText;

void Put(Screen& screen, const std::string& text) {
  for (char c : text) screen.PutChar(static_cast<unsigned char>(c));
}

TEST(ScreenTest, WritingIntoTheLastColumnMovesToTheNextRowAtOnce) {
  Screen screen;
  screen.Locate(3, 79);
  Put(screen, "ab");
  EXPECT_EQ(screen.Cell(3, 79).code, 'a');
  EXPECT_EQ(screen.Cell(3, 80).code, 'b');
  EXPECT_EQ(screen.state.row, 4);
  EXPECT_EQ(screen.state.column, 1);
}

TEST(ScreenTest, ControlCodesMoveTheCursorWithoutWriting) {
  struct Case {
    const char* name;
    int startRow, startColumn;
    std::string codes;
    int row, column;
  };
  const Case cases[] = {
      {"carriage return", 3, 10, "\r", 4, 1},
      {"line feed", 3, 10, "\n", 4, 1},
      {"new line from column 1 still moves down", 3, 1, "\r", 4, 1},
      {"right", 3, 10, "\x1c", 3, 11},
      {"right from the last column", 3, 80, "\x1c", 4, 1},
      {"left", 3, 10, "\x1d", 3, 9},
      {"left from column 1 to the row above", 3, 1, "\x1d", 2, 80},
      {"left at the home position stays", 1, 1, "\x1d", 1, 1},
      {"tab from column 1 writes 8 blanks", 3, 1, "\t", 3, 9},
      {"tab from column 8 writes one blank", 3, 8, "\t", 3, 9},
      {"tab from column 9 goes to 17", 3, 9, "\t", 3, 17},
      {"tab from column 65 goes to 73", 3, 65, "\t", 3, 73},
      {"tab from column 80 wraps", 3, 80, "\t", 4, 1},
  };
  for (const Case& c : cases) {
    Screen screen;
    Put(screen, std::string(80 * 24, 'x'));  // rows 1 to 24 filled, so blanks show as writes
    screen.Locate(c.startRow, c.startColumn);
    const std::string before = screen.RowText(c.startRow);
    Put(screen, c.codes);
    EXPECT_EQ(screen.state.row, c.row) << c.name;
    EXPECT_EQ(screen.state.column, c.column) << c.name;
    if (c.codes == "\t") {
      const int written = c.row == c.startRow ? c.column - c.startColumn : 81 - c.startColumn;
      EXPECT_EQ(screen.RowText(c.startRow)
                    .substr(static_cast<std::size_t>(c.startColumn - 1),
                            static_cast<std::size_t>(written)),
                std::string(static_cast<std::size_t>(written), ' '))
          << c.name;
    } else {
      EXPECT_EQ(screen.RowText(c.startRow), before) << c.name;
    }
  }
}

TEST(ScreenTest, CodesWithoutAnActionAreWrittenAsGlyphs) {
  Screen screen;
  Put(screen, std::string{'\x08', '\x01', '\x1b', '\x7f', '\xff'});
  EXPECT_EQ(screen.RowText(1).substr(0, 5), (std::string{'\x08', '\x01', '\x1b', '\x7f', '\xff'}));
  EXPECT_EQ(screen.state.column, 6);
}

TEST(ScreenTest, BellIsHeardNotWritten) {
  Screen screen;
  Put(screen, "\a\a");
  EXPECT_EQ(screen.TakeBells(), 2);
  EXPECT_EQ(screen.TakeBells(), 0);
  EXPECT_EQ(screen.state.column, 1);
}

TEST(ScreenTest, NewLineFromRow24ScrollsTheTextAreaButNotRow25) {
  Screen screen;
  for (int row = 1; row <= 24; ++row) {
    screen.Locate(row, 1);
    Put(screen, "row" + std::to_string(row));
  }
  screen.Locate(25, 1);
  Put(screen, "keys");
  screen.Locate(24, 5);
  screen.NewLine();
  EXPECT_EQ(screen.RowText(1).substr(0, 4), "row2");
  EXPECT_EQ(screen.RowText(23).substr(0, 5), "row24");
  EXPECT_EQ(screen.RowText(24), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(25).substr(0, 4), "keys");
  EXPECT_EQ(screen.state.row, 24);
  EXPECT_EQ(screen.state.column, 1);
}

TEST(ScreenTest, NewLineFromRow25ScrollsAndLandsOnRow24) {
  Screen screen;
  Put(screen, "top");
  screen.Locate(25, 1);
  Put(screen, "fkey");
  screen.NewLine();
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(25).substr(0, 4), "fkey");
  EXPECT_EQ(screen.state.row, 24);
}

TEST(ScreenTest, FormFeedClearsAllRowsAndKeepsVisibility) {
  Screen screen;
  screen.state.cursorVisible = true;
  screen.Locate(25, 1);
  Put(screen, "fkey");
  screen.Locate(10, 10);
  Put(screen, "text\f");
  EXPECT_EQ(ScreenText(screen), ExpectedScreen(80, 1, 1, true, {}));
}

TEST(ScreenTest, FortyColumnScreenWrapsAtColumn40) {
  Screen screen(40);
  Put(screen, std::string(41, 'y'));
  EXPECT_EQ(screen.RowText(1), std::string(40, 'y'));
  EXPECT_EQ(screen.RowText(2), "y" + std::string(39, ' '));
  EXPECT_EQ(screen.state.column, 2);
}

}  // namespace
}  // namespace torvanix
