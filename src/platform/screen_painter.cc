#include "platform/screen_painter.h"

#include <curses.h>

#include <algorithm>
#include <vector>

#include "platform/cp437.h"
#include "platform/size_notice.h"

namespace torvanix {
namespace {

// Returns the character that shows a PC code: its PC glyph where the locale can show
// it, else ASCII with blanks for the PC's blank codes and "?" for the rest. Never a
// control character, which the terminal would act on.
wchar_t GlyphFor(std::uint8_t code, bool utf8) {
  if (utf8) return static_cast<wchar_t>(Cp437ToUnicode(code));
  if (code >= 32 && code <= 126) return code;
  return code == 0 || code == 255 ? L' ' : L'?';
}

// Paints the notice on a blank terminal and returns its number of rows.
int PaintSizeNotice(int width) {
  werase(stdscr);
  const std::vector<String> notice = SizeNoticeRows(width, LINES, COLS);
  for (std::size_t row = 0; row < notice.size(); ++row) {
    mvwaddnstr(stdscr, static_cast<int>(row), 0, notice[row].c_str(), COLS);
  }
  wmove(stdscr, 0, 0);
  return static_cast<int>(notice.size());
}

}  // namespace

int PaintScreen(const Screen& screen, bool utf8, bool colors) {
  const int width = screen.state.width;
  if (!ScreenFits(screen, LINES, COLS)) return PaintSizeNotice(width);
  // The program writes only light grey on black, the one attribute drawn here.
  const short pair = colors ? kTextColorPair : 0;
  cchar_t cells[kMaxScreenWidth];
  for (int row = 1; row <= std::min(LINES, kScreenRows); ++row) {
    for (int column = 1; column <= width; ++column) {
      const wchar_t glyph[2] = {GlyphFor(screen.Cell(row, column).code, utf8), L'\0'};
      setcchar(&cells[column - 1], glyph, A_NORMAL, pair, nullptr);
    }
    mvwadd_wchnstr(stdscr, row - 1, 0, cells, width);
  }
  wmove(stdscr, screen.state.row - 1, screen.state.column - 1);
  return 0;
}

}  // namespace torvanix
