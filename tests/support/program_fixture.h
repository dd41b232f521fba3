// A fresh program on the fake terminal and clock, computing on the tests' unit.
#pragma once

#include <gtest/gtest.h>

#include "fpu/float_unit.h"
#include "program/program.h"
#include "support/fake_terminal.h"
#include "support/float_units.h"
#include "support/screen_text.h"
#include "support/vga_view.h"

namespace torvanix::testing {

class ProgramFixture {
 public:
  explicit ProgramFixture(int width = 80, const FloatUnit& unit = TestFloatUnit())
      : program(terminal, clock, unit, width) {
    ShowThroughVgaWhereAsked(terminal, width);
  }

  // The text of the screen model as it stands, as this run of the tests shows it: as it is,
  // or through the VGA writer.
  std::string Text() { return ScreenText(terminal.View(program.console.screen)); }

  FakeTerminal terminal;
  FakeClock clock;
  Program program;
};

}  // namespace torvanix::testing
