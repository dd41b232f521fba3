// The screen model shown on a PC's own text screen: its cells written into the video memory as
// they are (the PC character set needs no translation), light grey on black, and the cursor
// moved, hidden, shown and shaped through the CRT controller. What it changes of the cursor it
// gives back at the end, so that a DOS prompt finds the cursor as it left it.
#pragma once

#include <array>
#include <cstdint>

#include "screen/screen.h"

namespace torvanix::bare {

// The colour text screen's memory and CRT controller, and the monochrome one's.
inline constexpr std::uint32_t kColourCells = 0xB8000;
inline constexpr std::uint16_t kColourCrtIndex = 0x3D4;
inline constexpr std::uint32_t kMonochromeCells = 0xB0000;
inline constexpr std::uint16_t kMonochromeCrtIndex = 0x3B4;

// The cursor as the CRT controller shapes it: its first and last scan line in the character
// cell, and whether it shows.
struct CursorLines {
  int first = 0;
  int last = 0;
  bool shown = true;
  bool operator==(const CursorLines&) const = default;
};

// Returns the scan lines of a cell of cellHeight lines that stand for the screen model's,
// which are those of an 8-line cell: its underline is the machine's normal cursor, the lines
// from the middle down the insert cursor, and any other line in proportion.
CursorLines ScaledCursorLines(int first, int last, int cellHeight, const CursorLines& normal);

class VgaScreen {
 public:
  // Cells of width columns (80 or 40) by 25 rows, and the CRT controller at crtIndex.
  VgaScreen(volatile std::uint16_t* cells, int width, std::uint16_t crtIndex = kColourCrtIndex)
      : cells_(cells), width_(width), crtIndex_(crtIndex) {}

  // Reads the cursor as the machine has it, the shape that Close gives back and that the
  // model's underline stands for.
  void Open();
  // Writes the cells that differ from what was shown, then the cursor.
  void Show(const Screen& screen);
  // Gives the cursor its normal shape, shown: as Open found it, where it found it shown.
  void Close();

  int width() const { return width_; }
  // The shape a visible cursor had when Open read it, or the usual underline where it was
  // hidden or made no sense.
  const CursorLines& normal() const { return normal_; }
  int cellHeight() const { return cellHeight_; }

 private:
  std::uint8_t ReadCrt(std::uint8_t index) const;
  void WriteCrt(std::uint8_t index, std::uint8_t value) const;
  void WriteCursorLines(const CursorLines& lines) const;

  volatile std::uint16_t* cells_;
  int width_;
  std::uint16_t crtIndex_;
  int cellHeight_ = 16;
  CursorLines found_;
  CursorLines normal_;
  // What the cells hold, as this screen wrote them; a first Show writes every cell.
  std::array<std::uint16_t, kScreenRows * kMaxScreenWidth> shown_{};
  bool shownAll_ = false;
};

}  // namespace torvanix::bare
