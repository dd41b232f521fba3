// The input sequences that terminals send for the PC keys without a character code.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/types.h"

namespace torvanix {

// Returns the key text of a key without a character code: a zero byte and the PC scan code.
String ScanKeyText(std::uint8_t scanCode);

// The key text of a key that the PC character set has no code for (an unknown
// escape sequence, a character such as "€"): it counts as a key without a character code.
inline const String kUnknownKeyText{'\0', '\0'};

struct KeySequence {
  String bytes;  // what the terminal sends
  String key;    // the PC key text it stands for
};

// Returns the sequences of xterm and its kin (tmux, screen, rxvt, the Linux console)
// for the cursor and editing keys, F1 to F12 with their Shift, Ctrl and Alt forms,
// Alt with a letter, a digit, "-" or "=", Shift-Tab, Ctrl-Space and the Backspace that
// sends DEL.
std::vector<KeySequence> CommonKeySequences();

struct TerminfoKey {
  const char* capability;  // terminfo name, e.g. "kcuu1"
  std::uint8_t scanCode;   // 0 for Backspace, which gives character code 8 instead
};

// Returns the terminfo key capabilities that are read at start-up to learn what this terminal
// sends.
std::span<const TerminfoKey> TerminfoKeys();

}  // namespace torvanix
