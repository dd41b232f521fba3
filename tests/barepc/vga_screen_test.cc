// The screen model on the VGA's cells and CRT controller, here an array and faked ports: the
// cells at 80 and 40 columns, the cursor's place, its hiding and its two shapes in cells of
// 16 and 8 lines, and the normal shape given back at the end.
#include "barepc/vga_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/fake_ports.h"

namespace torvanix::bare {
namespace {

using testing::Ports;

constexpr std::uint16_t kCrtData = kColourCrtIndex + 1;

// A CRT controller with cells of cellHeight lines and the cursor the BIOS left: lines first to
// last, shown or hidden.
void SetUpCrt(int cellHeight, int first, int last, bool shown) {
  Ports() = {};
  auto& registers = Ports().registerFiles[kColourCrtIndex];
  registers = {};
  registers[0x09] = static_cast<std::uint8_t>(cellHeight - 1);
  registers[0x0A] = static_cast<std::uint8_t>(first | (shown ? 0 : 0x20));
  registers[0x0B] = static_cast<std::uint8_t>(last);
}

std::uint8_t Crt(int index) {
  return Ports().registerFiles[kColourCrtIndex][static_cast<std::size_t>(index)];
}

TEST(VgaScreenTest, CellsTakeTheCodesAsTheyAreAtTheScreensWidth) {
  for (const int width : {80, 40}) {
    SetUpCrt(16, 13, 14, true);
    std::vector<std::uint16_t> cells(static_cast<std::size_t>(width) * 25, 0xFFFF);
    VgaScreen vga(cells.data(), width);
    vga.Open();
    Screen screen(width);
    screen.Locate(2, width);
    for (const int code : {0x41, 0xB0, 0x01}) screen.PutChar(code);  // wraps onto row 3
    vga.Show(screen);
    const std::size_t last = static_cast<std::size_t>(2 * width - 1);
    EXPECT_EQ(cells[last], 0x0741) << width;
    EXPECT_EQ(cells[last + 1], 0x07B0) << "the PC's own code: " << width;
    EXPECT_EQ(cells[last + 2], 0x0701) << width;
    EXPECT_EQ(cells[0], 0x0720) << "every other cell a blank: " << width;
    EXPECT_EQ(cells.back(), 0x0720) << width;
    const int position = (Crt(0x0E) << 8) | Crt(0x0F);
    EXPECT_EQ(position, 2 * width + 2) << "the cursor after the last: " << width;
  }
}

TEST(VgaScreenTest, TheCursorHidesShowsAndTakesItsTwoShapes) {
  struct Case {
    int cellHeight, foundFirst, foundLast;
    bool foundShown;
    int underlineFirst, underlineLast, insertFirst;
  };
  const Case cases[] = {
      {16, 13, 14, true, 13, 14, 8},  // a VGA's 16-line cells, the BIOS's cursor
      {16, 14, 15, true, 14, 15, 8},  // another shape found is the normal one
      {16, 0, 15, false, 13, 14, 8},  // hidden at the start: the usual underline
      {8, 6, 7, true, 6, 7, 4},       // a CGA's 8-line cells
      {14, 20, 3, true, 11, 12, 7},   // a shape that makes no sense: the usual one
  };
  for (const Case& c : cases) {
    SetUpCrt(c.cellHeight, c.foundFirst, c.foundLast, c.foundShown);
    std::vector<std::uint16_t> cells(80 * 25);
    VgaScreen vga(cells.data(), 80);
    vga.Open();
    Screen screen;
    vga.Show(screen);
    EXPECT_EQ(Crt(0x0A) & 0x20, 0x20) << "hidden, as the model starts: " << c.cellHeight;
    screen.state.cursorVisible = true;
    vga.Show(screen);
    EXPECT_EQ(Crt(0x0A), c.underlineFirst) << c.cellHeight << " " << c.foundFirst;
    EXPECT_EQ(Crt(0x0B), c.underlineLast) << c.cellHeight << " " << c.foundFirst;
    screen.state.cursorFirstScanLine = kInsertFirstScanLine;
    vga.Show(screen);
    EXPECT_EQ(Crt(0x0A), c.insertFirst) << c.cellHeight << " " << c.foundFirst;
    EXPECT_EQ(Crt(0x0B), c.underlineLast) << c.cellHeight << " " << c.foundFirst;
    screen.state.cursorVisible = false;
    vga.Show(screen);
    vga.Close();
    EXPECT_EQ(Crt(0x0A), c.underlineFirst) << "shown in its normal shape at the end";
    EXPECT_EQ(Crt(0x0B), c.underlineLast);
  }
}

}  // namespace
}  // namespace torvanix::bare
