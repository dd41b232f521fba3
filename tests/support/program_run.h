// A whole program run from StartUp on the fake terminal and clock.
#pragma once

#include "control/startup.h"
#include "support/program_fixture.h"

namespace torvanix::testing {

class ProgramRun : public ProgramFixture {
 public:
  using ProgramFixture::ProgramFixture;

  // Runs StartUp until the program ends or waits for a key the script lacks.
  // Returns the exit status, or -1 when the script ran out first.
  int Run() {
    try {
      StartUp(program);
    } catch (const FakeExit& exit) {
      return exit.status;
    } catch (const ScriptExhausted&) {
      return -1;
    }
  }
};

}  // namespace torvanix::testing
