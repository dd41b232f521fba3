#include "bare_menus.h"

#include <cstdint>

#include "barepc/machine.h"
#include "barepc/pc_terminal.h"
#include "control/startup.h"
#include "program/program.h"

namespace torvanix::bare {

namespace {

// The BIOS's data area: what it keeps of the display and the keyboard.
constexpr std::uint32_t kVideoMode = 0x449;
constexpr std::uint32_t kCrtIndexPort = 0x463;    // a word: 3D4h colour, 3B4h monochrome
constexpr std::uint32_t kCursorPosition = 0x450;  // page 0: column, then row, from 0
constexpr std::uint32_t kShiftFlags = 0x417;
constexpr std::uint8_t kMonochromeMode = 7;

// Where the screen is, and how wide, by the video mode the BIOS set.
struct Display {
  std::uint32_t cells;
  int width;
  std::uint16_t crtIndex;
};

Display FoundDisplay() {
  const std::uint8_t mode = *AtLinear<volatile std::uint8_t>(kVideoMode);
  const std::uint16_t crtIndex = *AtLinear<volatile std::uint16_t>(kCrtIndexPort);
  if (mode == kMonochromeMode) return {kMonochromeCells, 80, kMonochromeCrtIndex};
  // Modes 0 and 1 have 40 columns; 2 and 3 (and anything else) are taken for 80.
  return {kColourCells, mode <= 1 ? 40 : 80,
          crtIndex == kMonochromeCrtIndex ? kMonochromeCrtIndex : kColourCrtIndex};
}

// Writes through the program's screen model, which the terminal then shows: the last line a
// front end may add below the last screen.
class ModelSink final : public TextSink {
 public:
  ModelSink(Screen& screen, VgaScreen& vga) : screen_(screen), vga_(vga) {}
  void Write(std::string_view text) override {
    for (const char c : text) {
      if (c == '\n') {
        screen_.NewLine();
      } else {
        screen_.PutChar(static_cast<unsigned char>(c));
      }
    }
    vga_.Show(screen_);
  }

 private:
  Screen& screen_;
  VgaScreen& vga_;
};

PcConsole* gConsole = nullptr;
Program* gProgram = nullptr;
MenusEnd gEnd = nullptr;

// Terminate's way out: the devices given back, the BIOS told where the cursor and the shift
// keys stand, then the front end's end.
[[noreturn]] void EndMenus(int status) {
  Screen& screen = gProgram->console.screen;
  *AtLinear<volatile std::uint8_t>(kShiftFlags) = gConsole->Close();
  volatile std::uint8_t* cursor = AtLinear<volatile std::uint8_t>(kCursorPosition);
  cursor[0] = static_cast<std::uint8_t>(screen.state.column - 1);
  cursor[1] = static_cast<std::uint8_t>(screen.state.row - 1);
  ModelSink sink(screen, gConsole->screen);
  gEnd(status, sink);
  StopProcessor();  // an end never comes back
}

}  // namespace

void RunPcMenus(const FloatUnit& unit, MenusEnd end) {
  const Display display = FoundDisplay();
  static PcConsole console(AtLinear<volatile std::uint16_t>(display.cells), display.width,
                           display.crtIndex);
  static PcTerminal terminal(console, EndMenus);
  static Program program(terminal, console.timeOfDay, unit, display.width);
  gConsole = &console;
  gProgram = &program;
  gEnd = end;
  console.Open(*AtLinear<volatile std::uint8_t>(kShiftFlags));
  StartUp(program);
}

}  // namespace torvanix::bare
