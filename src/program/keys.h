// Single-key reads: the non-blocking poll and the wait for any key.
#pragma once

#include "program/program.h"

namespace torvanix {

// Returns the next key's text: "" for none, "\x03" for a pending break (ahead of queued keys).
String PollKey(Program& program);
// Shows the screen, then waits until a key or a break arrives and stores it in KeyString.
void WaitAnyKey(Program& program);

}  // namespace torvanix
