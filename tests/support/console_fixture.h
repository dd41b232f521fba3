// A console on the scripted terminal, the fixed clock and the tests' unit.
#pragma once

#include "fpu/float_unit.h"
#include "screen/console.h"
#include "support/fake_terminal.h"
#include "support/float_units.h"

namespace torvanix::testing {

struct ConsoleFixture {
  explicit ConsoleFixture(int width = 80) : console(terminal, clock, TestFloatUnit(), width) {}

  // Writes text through PutChar from the cursor as it stands.
  void Write(const std::string& text) {
    for (char c : text) console.screen.PutChar(static_cast<unsigned char>(c));
  }

  FakeTerminal terminal;
  FakeClock clock;
  Console console;
};

}  // namespace torvanix::testing
