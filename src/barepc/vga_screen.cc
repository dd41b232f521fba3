#include "barepc/vga_screen.h"

#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kAttribute = 0x07;  // light grey on black
// The CRT controller's registers.
constexpr std::uint8_t kMaximumScanLine = 0x09;  // bits 0 to 4: the cell's lines less 1
constexpr std::uint8_t kCursorStart = 0x0A;      // bits 0 to 4 the first line, bit 5 hides it
constexpr std::uint8_t kCursorEnd = 0x0B;        // bits 0 to 4 the last line
constexpr std::uint8_t kCursorHigh = 0x0E, kCursorLow = 0x0F;  // the cursor's cell
constexpr std::uint8_t kCursorOff = 0x20;
constexpr std::uint8_t kLineMask = 0x1F;
constexpr int kModelCellHeight = 8;

}  // namespace

CursorLines ScaledCursorLines(int first, int last, int cellHeight, const CursorLines& normal) {
  const auto scaled = [&](int line) {
    if (line == kUnderlineFirstScanLine) return normal.first;
    if (line == kCursorLastScanLine) return normal.last;
    if (line == kInsertFirstScanLine) return cellHeight / 2;
    return line * cellHeight / kModelCellHeight;
  };
  return {scaled(first), scaled(last), true};
}

std::uint8_t VgaScreen::ReadCrt(std::uint8_t index) const {
  WritePort8(crtIndex_, index);
  return ReadPort8(static_cast<std::uint16_t>(crtIndex_ + 1));
}

void VgaScreen::WriteCrt(std::uint8_t index, std::uint8_t value) const {
  WritePort8(crtIndex_, index);
  WritePort8(static_cast<std::uint16_t>(crtIndex_ + 1), value);
}

void VgaScreen::WriteCursorLines(const CursorLines& lines) const {
  WriteCrt(kCursorStart,
           static_cast<std::uint8_t>((lines.first & kLineMask) | (lines.shown ? 0 : kCursorOff)));
  WriteCrt(kCursorEnd, static_cast<std::uint8_t>(lines.last & kLineMask));
}

void VgaScreen::Open() {
  // Step 1: the cell's height and the cursor as found.
  cellHeight_ = (ReadCrt(kMaximumScanLine) & kLineMask) + 1;
  const std::uint8_t start = ReadCrt(kCursorStart);
  found_ = {start & kLineMask, ReadCrt(kCursorEnd) & kLineMask, (start & kCursorOff) == 0};
  // Step 2: the normal cursor: the one found where it is a visible underline in the cell,
  // else the BIOS's underline for the cell (lines 6 and 7 of 8, 13 and 14 of 16).
  normal_ = found_;
  if (!found_.shown || found_.first > found_.last || found_.last >= cellHeight_) {
    const int first = cellHeight_ * 13 / 16;
    normal_ = {first, first + 1, true};
  }
}

void VgaScreen::Show(const Screen& screen) {
  // Step 1: the cells, row by row at the screen's width.
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= width_; ++column) {
      const std::size_t at = static_cast<std::size_t>((row - 1) * width_ + column - 1);
      const auto cell = static_cast<std::uint16_t>(kAttribute << 8 | screen.Cell(row, column).code);
      if (shownAll_ && shown_[at] == cell) continue;
      cells_[at] = cell;
      shown_[at] = cell;
    }
  }
  shownAll_ = true;
  // Step 2: the cursor's cell, then its shape or its hiding.
  const ScreenState& state = screen.state;
  const auto position = static_cast<std::uint16_t>((state.row - 1) * width_ + state.column - 1);
  WriteCrt(kCursorHigh, static_cast<std::uint8_t>(position >> 8));
  WriteCrt(kCursorLow, static_cast<std::uint8_t>(position));
  CursorLines lines =
      ScaledCursorLines(state.cursorFirstScanLine, state.cursorLastScanLine, cellHeight_, normal_);
  lines.shown = state.cursorVisible;
  WriteCursorLines(lines);
}

void VgaScreen::Close() {
  WriteCursorLines(normal_);
}

}  // namespace torvanix::bare
