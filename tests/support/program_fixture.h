// A fresh program on the fake terminal and clock, computing on the tests' unit.
#pragma once

#include <gtest/gtest.h>

#include "fpu/float_unit.h"
#include "program/program.h"
#include "support/fake_terminal.h"
#include "support/float_units.h"
#include "support/screen_text.h"

namespace torvanix::testing {

class ProgramFixture {
 public:
  explicit ProgramFixture(int width = 80, const FloatUnit& unit = TestFloatUnit())
      : program(terminal, clock, unit, width) {}

  // The text of the screen model as it stands.
  std::string Text() const { return ScreenText(program.console.screen); }

  FakeTerminal terminal;
  FakeClock clock;
  Program program;
};

}  // namespace torvanix::testing
