// The end of a run on a bare PC: the machine powered off where it can be, with the status
// where an emulator takes one, and otherwise halted with a line that says it may be switched
// off.
#pragma once

#include "barepc/real_mode.h"
#include "freestanding/text_sink.h"

namespace torvanix::bare {

// Powers the machine off: QEMU's isa-debug-exit device (port F4h, which ends QEMU with status
// 2 x status + 1), then the BIOS's APM (INT 15h: connect, driver version 1.2, power off),
// then Bochs's shutdown port (8900h). Where none of them does it, writes the line that the
// machine may be switched off to screen and halts.
[[noreturn]] void SwitchOff(int status, RealMode& realMode, TextSink& screen);

}  // namespace torvanix::bare
