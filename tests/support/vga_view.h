// The screens as the bare PC's VGA writer shows them, for the third run of the screen tests
// (TORVANIX_TEST_SCREEN=vga): the writer writes into an array and a CRT controller of faked
// ports, and the tests compare what its cells and cursor say with the screens they expect.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "barepc/vga_screen.h"
#include "screen/screen.h"
#include "support/fake_ports.h"
#include "support/fake_terminal.h"
#include "support/shown_screen.h"

namespace torvanix::testing {

// Returns whether this run shows the screens through the VGA writer.
inline bool ScreensThroughVga() {
  const char* chosen = std::getenv("TORVANIX_TEST_SCREEN");
  return chosen != nullptr && std::string_view(chosen) == "vga";
}

// The VGA writer on cells of its own and a CRT controller of 16-line cells with the BIOS's
// cursor, read back after every screen it shows.
class VgaView {
 public:
  explicit VgaView(int width)
      : cells_(static_cast<std::size_t>(width) * kScreenRows), vga_(cells_.data(), width) {
    auto& registers = Crt();
    registers = {};
    registers[0x09] = 15;
    registers[0x0A] = 13;
    registers[0x0B] = 14;
    vga_.Open();
  }

  // Shows screen through the writer and returns what its cells and cursor say.
  ShownScreen Show(const Screen& screen) {
    vga_.Show(screen);
    const int width = vga_.width();
    ShownScreen shown;
    shown.state.width = width;
    for (int row = 1; row <= kScreenRows; ++row) {
      for (int column = 1; column <= width; ++column) {
        const std::uint16_t cell = cells_[static_cast<std::size_t>((row - 1) * width + column - 1)];
        EXPECT_EQ(cell >> 8, 0x07) << "light grey on black at " << row << "," << column;
        shown.rows[row - 1].push_back(static_cast<char>(cell & 0xFF));
      }
    }
    const int position = Crt()[0x0E] << 8 | Crt()[0x0F];
    shown.state.row = position / width + 1;
    shown.state.column = position % width + 1;
    shown.state.cursorVisible = (Crt()[0x0A] & 0x20) == 0;
    shown.state.cursorFirstScanLine = ModelLine(Crt()[0x0A] & 0x1F, true);
    shown.state.cursorLastScanLine = ModelLine(Crt()[0x0B] & 0x1F, false);
    return shown;
  }

 private:
  static std::array<std::uint8_t, 256>& Crt() {
    return bare::testing::Ports().registerFiles[bare::kColourCrtIndex];
  }
  // Returns the model's line (0 to 7) that the writer gives the hardware's line for, or -1.
  int ModelLine(int hardware, bool first) const {
    for (const int line :
         {kUnderlineFirstScanLine, kInsertFirstScanLine, kCursorLastScanLine, 0, 1, 2, 3, 5}) {
      const bare::CursorLines lines =
          bare::ScaledCursorLines(line, line, vga_.cellHeight(), vga_.normal());
      if ((first ? lines.first : lines.last) == hardware) return line;
    }
    return -1;
  }

  std::vector<std::uint16_t> cells_;
  bare::VgaScreen vga_;
};

// Has terminal show its screens through the VGA writer where this run of the tests does.
inline void ShowThroughVgaWhereAsked(FakeTerminal& terminal, int width) {
  if (!ScreensThroughVga()) return;
  auto view = std::make_shared<VgaView>(width);
  terminal.ShowThrough([view](const Screen& screen) { return view->Show(screen); });
}

}  // namespace torvanix::testing
