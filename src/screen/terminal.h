// What the program needs from the machine it runs on besides the clocks: a display, keys,
// the break key and sounds.
#pragma once

#include "base/types.h"
#include "screen/screen.h"

namespace torvanix {

// The display, keyboard, break key and sound. The screen model is the truth:
// a terminal only draws it and never changes it.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // Draws the whole cell model and its cursor (a real terminal sends only what changed).
  virtual void Show(const Screen& screen) = 0;
  // Returns the next queued key as its PC key text, or "" when none waits; never blocks.
  // Key texts: one byte with the character code, or a zero byte and the scan code.
  virtual String ReadKey() = 0;
  // Blocks, without using the processor, until a key is queued or a break is pending.
  virtual void WaitForKey() = 0;
  // Returns whether a break was requested since the last call, and clears the request.
  virtual bool TakeBreak() = 0;
  // Sounds the short beep of the bell character.
  virtual void Beep() = 0;
  // Starts the line editor's two-tone error signal and returns before it has finished.
  virtual void SignalError() = 0;
  // Gives the terminal back as it was found and ends the process with the status.
  [[noreturn]] virtual void Exit(int status) = 0;
};

}  // namespace torvanix
