// What the scriptable modes report about the machine they run on, and size themselves by:
// its processor, the processors the program may use, and the width of a terminal.
#pragma once

#include <string>

namespace torvanix {

// Returns the processor's vendor and model string as CPUID gives them, such as
// "AuthenticAMD, AMD EPYC 7B13 64-Core Processor"; an emulator's CPUID names the processor
// it emulates. Where there is no CPUID, "unknown".
std::string ProcessorName();

// Returns how many processors this process may run on (its affinity mask), at least 1.
int UsableProcessors();

// Returns the columns of the terminal on fd, or 0 where fd is no terminal or has no size.
int TerminalColumns(int fd);

}  // namespace torvanix
