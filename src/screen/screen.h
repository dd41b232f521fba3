// The 25-row PC text screen as a cell model: the truth that a terminal only draws.
#pragma once

#include <array>
#include <cstdint>

#include "base/types.h"

namespace torvanix {

constexpr int kScreenRows = 25;      // rows 1 to 25
constexpr int kTextAreaRows = 24;    // rows 1 to 24 scroll; row 25 is the function-key line
constexpr int kMaxScreenWidth = 80;  // a screen is 80 or 40 columns wide

// Cursor shapes as first and last scan line of an 8-line character cell.
constexpr int kUnderlineFirstScanLine = 6;
constexpr int kInsertFirstScanLine = 4;
constexpr int kCursorLastScanLine = 7;

// Where output goes and how the cursor shows. Everything is written light grey on black and
// the function-key line stays off, so neither has a field.
struct ScreenState {
  int row = 1;     // 1 to 25
  int column = 1;  // 1 to width; writing into the last column moves on at once
  int width = kMaxScreenWidth;
  bool cursorVisible = false;
  int cursorFirstScanLine = kUnderlineFirstScanLine;
  int cursorLastScanLine = kCursorLastScanLine;
};

// One character cell: the PC character code it shows.
struct ScreenCell {
  std::uint8_t code = ' ';
  bool operator==(const ScreenCell&) const = default;
};

class Screen {
 public:
  // Builds a blank screen of the given width (80 or 40) with the cursor at row 1, column 1.
  explicit Screen(int width = kMaxScreenWidth);

  // Writes one character code at the cursor or performs its control action.
  void PutChar(int code);
  // Moves to column 1 of the next row, scrolling rows 1 to 24 from row 24 or 25.
  void NewLine();
  // Blanks all 25 rows and homes the cursor; visibility is left alone.
  void ClearScreen();
  // Moves the cursor; positions off the screen are clamped onto it.
  void Locate(int row, int column);
  // Scrolls rows 1 to 24 up by one, blanking row 24.
  void ScrollTextArea();

  // Returns the cell at row and column, both counted from 1.
  const ScreenCell& Cell(int row, int column) const { return cells_[row - 1][column - 1]; }
  // Returns the character codes of one row, exactly width bytes long.
  String RowText(int row) const;
  // Returns how many bells were written since the last call, and forgets them.
  int TakeBells();

  ScreenState state;

 private:
  void WriteGlyph(std::uint8_t code);
  void AdvanceColumn();
  void RetreatColumn();
  void WriteTab();

  std::array<std::array<ScreenCell, kMaxScreenWidth>, kScreenRows> cells_{};
  int pendingBells_ = 0;
};

}  // namespace torvanix
