#include "program/keys.h"

namespace torvanix {

String PollKey(Program& program) {
  Terminal& terminal = program.console.terminal;
  if (terminal.TakeBreak()) return String(1, '\x03');
  return terminal.ReadKey();
}

void WaitAnyKey(Program& program) {
  FlushConsole(program.console);
  for (;;) {
    program.vars.KeyString = PollKey(program);
    if (!program.vars.KeyString.empty()) return;
    // Blocking between polls keeps the processor idle; nothing visible changes.
    program.console.terminal.WaitForKey();
  }
}

}  // namespace torvanix
