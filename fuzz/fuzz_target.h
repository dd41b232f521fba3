// What every fuzz target shares: the libFuzzer entry point and the check that stops a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Runs one input through the target; returns 0. A broken property aborts the process, which
// libFuzzer records as a finding and the replay program as a failed test.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace torvanix::fuzzing {

// Stops the run with the property's description unless it holds.
inline void Require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "property broken: %s\n", property);
  std::abort();
}

}  // namespace torvanix::fuzzing
