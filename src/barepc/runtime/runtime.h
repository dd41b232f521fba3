// The bare PC's runtime: the memory the program allocates from, and the way the program
// stops when it cannot go on (an assertion, a failed allocation, an exception nothing takes).
#pragma once

#include <cstddef>
#include <string_view>

namespace torvanix::bare {

// Gives the program the memory from base, size bytes, to allocate from (operator new).
void StartArena(void* base, std::size_t size);
// Returns the most bytes the program has had allocated at once.
std::size_t ArenaPeak();

// Stops the program with why, through the handler set last, which should not return.
[[noreturn]] void StopProgram(std::string_view why);
// Sets what StopProgram does before it halts the processor.
void SetStopHandler(void (*handler)(std::string_view why));

}  // namespace torvanix::bare
