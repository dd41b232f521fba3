// Bytes from the terminal, gathered without waiting and handed out as PC key texts.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "platform/key_decoder.h"

namespace torvanix {

class KeyInput {
 public:
  // Reads from fd; a sequence cut short is taken as it stands escapeDelayMs after its last byte.
  KeyInput(int fd, KeyDecoder decoder, int escapeDelayMs);

  // Reads whatever has arrived, never waiting; false once the terminal has gone
  // (end of file, hang-up, a read error).
  bool ReadAvailable(std::int64_t nowMs);
  // Returns the next whole key, or "" when there is none yet.
  String TakeKey(std::int64_t nowMs);
  // Returns whether TakeKey would give a key now.
  bool HasKey(std::int64_t nowMs) const;
  // Returns the milliseconds until a sequence cut short counts as whole, or -1 when none waits.
  int TimeUntilComplete(std::int64_t nowMs) const;

 private:
  DecodedKey DecodeFront(std::int64_t nowMs) const;

  int fd_;
  KeyDecoder decoder_;
  int escapeDelayMs_;
  String pending_;
  std::size_t settled_ = 0;  // leading bytes of pending_ that no later byte may join
  std::int64_t lastByteMs_ = 0;
};

// Returns the escape delay in milliseconds: ESCDELAY when it holds a number, else 25.
int EscapeDelayFromEnvironment(const char* escDelay);

}  // namespace torvanix
