// Print items: the fit rule, tab stops, zones and the blank after every number.
#include "screen/print.h"

#include <gtest/gtest.h>

#include "support/screen_text.h"

namespace torvanix {
namespace {

struct Position {
  int row, column;
};

Position CursorOf(const Screen& screen) {
  return {screen.state.row, screen.state.column};
}

TEST(PrintTest, TabWritesBlanksUpToItsColumnOrStartsANewRow) {
  struct Case {
    const char* name;
    int startColumn;
    int target;
    Position end;
    int blanksOnStartRow;
  };
  const Case cases[] = {
      {"to 25 from column 1", 1, 25, {3, 25}, 24},
      {"to 20 from column 1", 1, 20, {3, 20}, 19},
      {"to 15 after 12 characters", 13, 15, {3, 15}, 2},
      {"to the column it stands in", 15, 15, {3, 15}, 0},
      {"to a column behind", 30, 20, {4, 20}, 0},
      {"to 1 from elsewhere", 2, 1, {4, 1}, 0},
      {"to 1 from column 1", 1, 1, {3, 1}, 0},
      {"to 81 folds to column 1", 5, 81, {4, 1}, 0},
      {"to 0 targets column 1", 5, 0, {4, 1}, 0},
      {"to 100 folds to column 20", 5, 100, {3, 20}, 15},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Locate(3, c.startColumn);
    PrintTab(screen, c.target);
    EXPECT_EQ(CursorOf(screen).row, c.end.row) << c.name;
    EXPECT_EQ(CursorOf(screen).column, c.end.column) << c.name;
    EXPECT_EQ(screen.RowText(3), std::string(80, ' ')) << c.name;  // blanks only
  }
}

TEST(PrintTest, IntegerItemIsSignPositionDigitsAndABlank) {
  Screen screen;
  for (int row = 1; row <= 3; ++row) {
    screen.Locate(row, 1);
    for (int i = 0; i < 80; ++i) screen.PutChar('x');
  }
  screen.Locate(2, 20);
  PrintInteger(screen, 3, PrintSep::Join);
  EXPECT_EQ(screen.RowText(2).substr(19, 3), " 3 ");
  EXPECT_EQ(screen.state.column, 23);
  PrintInteger(screen, -32768, PrintSep::Join);
  EXPECT_EQ(screen.RowText(2).substr(22, 7), "-32768 ");
}

TEST(PrintTest, FitRuleMovesAnItemThatWouldNotFinishOnTheRow) {
  const std::string twenty(20, 's');
  struct Case {
    const char* name;
    int startColumn;
    Position itemStart;
  };
  const Case cases[] = {
      {"from column 70 it does not fit", 70, {4, 1}},
      {"from column 61 it just fits", 61, {3, 61}},
      {"from column 1 it never moves first", 1, {3, 1}},
  };
  for (const Case& c : cases) {
    Screen screen;
    screen.Locate(3, c.startColumn);
    PrintString(screen, twenty, PrintSep::Join);
    EXPECT_EQ(screen.Cell(c.itemStart.row, c.itemStart.column).code, 's') << c.name;
    if (c.itemStart.column > 1) {
      EXPECT_EQ(screen.Cell(c.itemStart.row, c.itemStart.column - 1).code, ' ') << c.name;
    }
  }
}

TEST(PrintTest, LongStringFromColumnOneRunsOnIntoTheNextRows) {
  Screen screen;
  PrintString(screen, std::string(100, 'L'), PrintSep::Join);
  EXPECT_EQ(screen.RowText(1), std::string(80, 'L'));
  EXPECT_EQ(screen.RowText(2).substr(0, 21), std::string(20, 'L') + " ");
}

TEST(PrintTest, EmptyStringWritesNothingAndStartsNoRow) {
  Screen screen;
  screen.Locate(3, 80);
  PrintString(screen, "", PrintSep::Join);
  EXPECT_EQ(CursorOf(screen).row, 3);
  EXPECT_EQ(CursorOf(screen).column, 80);
}

TEST(PrintTest, StringOf256CharactersAlwaysStartsANewRowAfterColumnOne) {
  Screen screen;
  screen.Locate(3, 2);
  PrintString(screen, std::string(256, 'z'), PrintSep::Join);
  EXPECT_EQ(screen.Cell(3, 2).code, ' ');
  EXPECT_EQ(screen.Cell(4, 1).code, 'z');
}

TEST(PrintTest, NumberEndingExactlyAtTheLastColumnLeavesTheCursorOnTheNextRow) {
  // The text of 12345 is 6 characters and needs 7 columns with its blank.
  Screen screen;
  screen.Locate(3, 74);
  PrintInteger(screen, 12345, PrintSep::Join);
  EXPECT_EQ(screen.RowText(3).substr(73), " 12345 ");
  EXPECT_EQ(CursorOf(screen).row, 4);
  EXPECT_EQ(CursorOf(screen).column, 1);

  Screen moved;
  moved.Locate(3, 75);
  PrintInteger(moved, 12345, PrintSep::Join);
  EXPECT_EQ(moved.RowText(3), std::string(80, ' '));
  EXPECT_EQ(moved.RowText(4).substr(0, 7), " 12345 ");
}

TEST(PrintTest, EndLineAfterAFullRowLeavesAnEmptyRow) {
  Screen screen;
  PrintString(screen, std::string(80, 'f'), PrintSep::EndLine);
  EXPECT_EQ(CursorOf(screen).row, 3);
  EXPECT_EQ(CursorOf(screen).column, 1);
}

TEST(PrintTest, EndLineOnRow24Scrolls) {
  Screen screen;
  screen.Locate(1, 1);
  PrintString(screen, "first", PrintSep::EndLine);
  screen.Locate(24, 1);
  PrintString(screen, "last", PrintSep::EndLine);
  EXPECT_EQ(screen.RowText(23).substr(0, 4), "last");
  EXPECT_EQ(screen.RowText(1), std::string(80, ' '));
  EXPECT_EQ(CursorOf(screen).row, 24);
}

TEST(PrintTest, ZoneMovesToTheNextFourteenColumnZoneWhileOneFits) {
  struct Case {
    int from;
    Position to;
  };
  const Case cases[] = {{1, {3, 15}},  {14, {3, 15}}, {15, {3, 29}}, {28, {3, 29}},
                        {29, {3, 43}}, {42, {3, 43}}, {43, {3, 57}}, {56, {3, 57}},
                        {57, {4, 1}},  {70, {4, 1}},  {80, {4, 1}}};
  for (const Case& c : cases) {
    Screen screen;
    screen.Locate(3, c.from);
    PrintString(screen, "", PrintSep::Zone);
    EXPECT_EQ(CursorOf(screen).row, c.to.row) << "from " << c.from;
    EXPECT_EQ(CursorOf(screen).column, c.to.column) << "from " << c.from;
  }
}

TEST(PrintTest, PrintedNumbersUseTheirTextAndTheFitRule) {
  Screen screen;
  screen.Locate(1, 58);  // 22 characters and a blank end exactly at column 80
  PrintDouble(screen, DoubleFromBits(0xC345EE2A2EB5A5C4), PrintSep::Join);
  EXPECT_EQ(screen.RowText(1).substr(57), "-1.234567890123457D+16 ");
  EXPECT_EQ(screen.state.row, 2);
  EXPECT_EQ(screen.state.column, 1);
  screen.Locate(3, 68);  // 13 characters and a blank need 14 columns; 13 are left
  PrintSingle(screen, SingleFromBits(0xCB3C614E), PrintSep::Join);
  EXPECT_EQ(screen.RowText(3), std::string(80, ' '));
  EXPECT_EQ(screen.RowText(4).substr(0, 14), "-1.234568E+07 ");
  EXPECT_EQ(screen.state.column, 15);
}

}  // namespace
}  // namespace torvanix
