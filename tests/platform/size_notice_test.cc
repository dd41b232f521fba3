// Which terminal sizes show the whole screen, and the notice that stands in for it.
#include "platform/size_notice.h"

#include <gtest/gtest.h>

namespace torvanix {
namespace {

TEST(ScreenFitsTest, TwentyFourRowsAreEnoughWhileRowTwentyFiveIsUnused) {
  Screen wide(80);
  Screen narrow(40);
  Screen lastRowWritten(80);
  lastRowWritten.Locate(25, 80);
  lastRowWritten.PutChar('x');  // writing into the last column moves the cursor on at once
  Screen cursorOnLastRow(80);
  cursorOnLastRow.Locate(25, 1);
  struct Case {
    const char* name;
    const Screen& screen;
    int rows;
    int columns;
    bool fits;
  };
  const Case cases[] = {
      {"80 x 25", wide, 25, 80, true},
      {"80 x 24", wide, 24, 80, true},
      {"larger", wide, 50, 200, true},
      {"80 x 23", wide, 23, 80, false},
      {"79 x 25", wide, 25, 79, false},
      {"40 columns on 79 x 24", narrow, 24, 79, true},
      {"40 columns on 39 x 25", narrow, 25, 39, false},
      {"row 25 holds a character", lastRowWritten, 24, 80, false},
      {"row 25 holds a character, 25 rows", lastRowWritten, 25, 80, true},
      {"the cursor on row 25", cursorOnLastRow, 24, 80, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenFits(c.screen, c.rows, c.columns), c.fits) << c.name;
  // A new line from row 25 scrolls the text area and leaves the cursor on row 24.
  cursorOnLastRow.NewLine();
  EXPECT_TRUE(ScreenFits(cursorOnLastRow, 24, 80));
}

// Joins the notice's rows with blanks, as a reader takes it in.
String Joined(const std::vector<String>& rows) {
  String text;
  for (const String& row : rows) text += (text.empty() ? "" : " ") + row;
  return text;
}

TEST(SizeNoticeTest, SaysWhatIsNeededAndHowToLeaveInEveryTerminalFromTwentyByTen) {
  const String wanted =
      "torvanix needs 80 x 25 this terminal is 20 x 10 resize it, or press Ctrl-C to quit";
  const std::vector<String> small = SizeNoticeRows(80, 10, 20);
  EXPECT_EQ(Joined(small), wanted);
  EXPECT_LE(small.size(), 10U);
  for (const String& row : small) EXPECT_LE(row.size(), 20U) << row;
  EXPECT_EQ(small[1], "80 x 25");  // a size is never split
  const std::vector<String> roomy = SizeNoticeRows(40, 20, 60);
  EXPECT_EQ(roomy, (std::vector<String>{"torvanix needs 40 x 25", "this terminal is 60 x 20",
                                        "resize it, or press Ctrl-C to quit"}));
  // Smaller still, words are cut and rows beyond the terminal's left out.
  const std::vector<String> tiny = SizeNoticeRows(80, 2, 5);
  EXPECT_EQ(tiny, (std::vector<String>{"torva", "nix"}));
}

}  // namespace
}  // namespace torvanix
