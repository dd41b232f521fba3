#include "screen/screen.h"

#include <algorithm>

namespace torvanix {

namespace {

constexpr int kBell = 7;
constexpr int kTab = 9;
constexpr int kLineFeed = 10;
constexpr int kFormFeed = 12;
constexpr int kCarriageReturn = 13;
constexpr int kCursorRight = 28;
constexpr int kCursorLeft = 29;

}  // namespace

Screen::Screen(int width) {
  state.width = width == 40 ? 40 : kMaxScreenWidth;
}

void Screen::PutChar(int code) {
  switch (code) {
    case kCarriageReturn:
    case kLineFeed:
      NewLine();
      return;
    case kBell:
      ++pendingBells_;
      return;
    case kFormFeed:
      ClearScreen();
      return;
    case kCursorRight:
      AdvanceColumn();
      return;
    case kCursorLeft:
      RetreatColumn();
      return;
    case kTab:
      WriteTab();
      return;
    default:
      WriteGlyph(static_cast<std::uint8_t>(code & 0xFF));
      return;
  }
}

void Screen::WriteGlyph(std::uint8_t code) {
  cells_[state.row - 1][state.column - 1] = ScreenCell{code};
  AdvanceColumn();
}

void Screen::AdvanceColumn() {
  ++state.column;
  if (state.column > state.width) NewLine();
}

void Screen::RetreatColumn() {
  if (state.column > 1) {
    --state.column;
  } else if (state.row > 1) {
    --state.row;
    state.column = state.width;
  }
}

// Blanks up to the next column after a multiple of 8, always at least one.
void Screen::WriteTab() {
  do {
    WriteGlyph(' ');
  } while ((state.column - 1) % 8 != 0);
}

void Screen::NewLine() {
  state.column = 1;
  if (state.row < kTextAreaRows) {
    ++state.row;
    return;
  }
  ScrollTextArea();
  state.row = kTextAreaRows;
}

void Screen::ScrollTextArea() {
  std::move(cells_.begin() + 1, cells_.begin() + kTextAreaRows, cells_.begin());
  cells_[kTextAreaRows - 1].fill(ScreenCell{});
}

void Screen::ClearScreen() {
  for (auto& row : cells_) row.fill(ScreenCell{});
  state.row = 1;
  state.column = 1;
}

void Screen::Locate(int row, int column) {
  state.row = std::clamp(row, 1, kScreenRows);
  state.column = std::clamp(column, 1, state.width);
}

String Screen::RowText(int row) const {
  String text(static_cast<std::size_t>(state.width), ' ');
  for (int column = 1; column <= state.width; ++column) {
    text[static_cast<std::size_t>(column - 1)] = static_cast<char>(Cell(row, column).code);
  }
  return text;
}

int Screen::TakeBells() {
  int bells = pendingBells_;
  pendingBells_ = 0;
  return bells;
}

}  // namespace torvanix
