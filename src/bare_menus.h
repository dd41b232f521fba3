// The menus on a PC with no operating system, for whichever front end started the bare
// program (the boot floppy, a Multiboot loader, a DOS program's stub).
#pragma once

#include "fpu/float_unit.h"
#include "freestanding/text_sink.h"

namespace torvanix::bare {

// How a front end ends the run once the menus are over: the exit status (0), and a sink that
// writes below the last screen, where a last line may go. It must not return.
using MenusEnd = void (*)(int status, TextSink& screen);

// Runs the menus, computing on unit, on the PC's own text screen (in the video mode the BIOS
// has: 40 columns in a 40-column mode, the monochrome adapter's in mode 7), keyboard, speaker
// and real-time clock, until Terminate Test or the break key in an entry. Then gives back what
// it changed (the cursor's shape, the speaker, the keyboard with its shift flags in the
// BIOS's data area, and the BIOS's cursor below the last screen) and calls end.
[[noreturn]] void RunPcMenus(const FloatUnit& unit, MenusEnd end);

}  // namespace torvanix::bare
