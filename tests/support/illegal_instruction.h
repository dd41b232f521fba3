// An illegal instruction for the tests of the signal guard and the probes that meet one.
#pragma once

#include <csignal>
#include <cstdlib>

namespace torvanix::testing {

// Stops the calling thread with SIGILL. On x86 __builtin_trap is UD2, an instruction the
// processor refuses; elsewhere it is a breakpoint (BRK on aarch64, SIGTRAP), so the signal
// is raised as the refusal would raise it.
[[noreturn]] inline void ExecuteIllegalInstruction() {
#if defined(__i386__) || defined(__x86_64__)
  __builtin_trap();
#else
  std::raise(SIGILL);
  std::abort();  // only if SIGILL came back: the guard never returns from it
#endif
}

}  // namespace torvanix::testing
