// The line editor's two-tone error signal on the Linux console, sounded without waiting.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

// The console sets its bell's pitch and length by escape sequences; each BEL then
// sounds with the values of that moment, so the second tone is sent one tick
// after the first, and the defaults come back right behind it.
class ConsoleTones {
 public:
  // Returns the bytes of the first tone (1000 Hz, 55 ms); a signal still sounding starts over.
  String Start(std::int64_t nowMs);
  // Returns the bytes that are due by nowMs: the second tone (500 Hz) and the defaults, or "".
  String TakeDue(std::int64_t nowMs);
  // Returns the milliseconds until TakeDue has something, or -1 when nothing waits.
  int TimeUntilDue(std::int64_t nowMs) const;

  // The bytes that give the console's bell its own pitch and length again.
  static constexpr const char* kDefaults = "\x1b[10]\x1b[11]";

 private:
  static constexpr int kTickMs = 55;  // one tick of the PC's system clock
  bool pending_ = false;
  std::int64_t dueMs_ = 0;
};

}  // namespace torvanix
