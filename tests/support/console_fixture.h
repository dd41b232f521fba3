// A console on the scripted terminal, the fixed clock and the tests' unit.
#pragma once

#include "fpu/float_unit.h"
#include "screen/console.h"
#include "support/fake_terminal.h"
#include "support/float_units.h"
#include "support/screen_text.h"
#include "support/vga_view.h"

namespace torvanix::testing {

struct ConsoleFixture {
  explicit ConsoleFixture(int width = 80) : console(terminal, clock, TestFloatUnit(), width) {
    ShowThroughVgaWhereAsked(terminal, width);
  }

  // The text of the screen model as it stands, as this run of the tests shows it: as it is,
  // or through the VGA writer.
  std::string Text() { return ScreenText(terminal.View(console.screen)); }

  // Writes text through PutChar from the cursor as it stands.
  void Write(const std::string& text) {
    for (char c : text) console.screen.PutChar(static_cast<unsigned char>(c));
  }

  FakeTerminal terminal;
  FakeClock clock;
  Console console;
};

}  // namespace torvanix::testing
