// How many random samples a randomized test draws: a quick count for every `make test`, the
// full count when TORVANIX_SOAK is set (`make soak`).
#pragma once

#include <cstdlib>

namespace torvanix::testing {

// Returns soakCount when TORVANIX_SOAK is set to anything but "" or "0", else quickCount.
inline int SampleCount(int quickCount, int soakCount) {
  const char* soak = std::getenv("TORVANIX_SOAK");
  const bool soaking = soak != nullptr && *soak != '\0' && !(soak[0] == '0' && soak[1] == '\0');
  return soaking ? soakCount : quickCount;
}

}  // namespace torvanix::testing
