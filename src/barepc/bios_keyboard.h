// The keyboard as the BIOS reads it (INT 16h), for the boot prompt and the report's pages.
#pragma once

#include <cstdint>
#include <optional>

#include "barepc/real_mode.h"

namespace torvanix::bare {

struct BiosKey {
  char character = 0;  // 0 for a key without a character
  std::uint8_t scanCode = 0;
};

// Returns the next key the BIOS holds, or nothing; never waits.
std::optional<BiosKey> TakeKey(RealMode& realMode);
// Waits for the next key and returns it.
BiosKey WaitForKey(RealMode& realMode);

}  // namespace torvanix::bare
