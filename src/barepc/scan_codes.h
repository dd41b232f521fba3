// The PC keyboard's scan codes (set 1, as the keyboard controller gives them) decoded as the
// BIOS decodes them: each key press into a character code, or code 0 and the BIOS's scan code
// for a key without one; Shift, Ctrl, Alt and the three locks kept in the BIOS's own flags;
// the extended keys (E0h) and the Pause key's sequence (E1h) read whole; Ctrl-Break a request
// of its own, and Ctrl-Alt-Del one to restart the machine.
#pragma once

#include <cstdint>

namespace torvanix::bare {

// The BIOS's shift flags (the byte at 0040:0017), bit by bit.
inline constexpr std::uint8_t kRightShiftFlag = 0x01;
inline constexpr std::uint8_t kLeftShiftFlag = 0x02;
inline constexpr std::uint8_t kCtrlFlag = 0x04;
inline constexpr std::uint8_t kAltFlag = 0x08;
inline constexpr std::uint8_t kScrollLockFlag = 0x10;
inline constexpr std::uint8_t kNumLockFlag = 0x20;
inline constexpr std::uint8_t kCapsLockFlag = 0x40;
inline constexpr std::uint8_t kInsertFlag = 0x80;

// What a byte from the keyboard completes.
enum class KeyEventKind {
  None,     // nothing yet, a key released, a modifier, a lock, a prefix
  Key,      // a key press with its character or scan code
  Break,    // Ctrl-Break
  Restart,  // Ctrl-Alt-Del
};

struct KeyEvent {
  KeyEventKind kind = KeyEventKind::None;
  std::uint8_t character = 0;  // the character code; 0 for a key without one
  std::uint8_t scanCode = 0;   // the BIOS's scan code
};

class ScanCodeDecoder {
 public:
  // Starts with the BIOS's shift flags, whose locks (and insert state) it carries on; the
  // Shift, Ctrl and Alt bits it clears, as no key is known to be held.
  explicit ScanCodeDecoder(std::uint8_t biosFlags)
      : flags_(biosFlags & (kScrollLockFlag | kNumLockFlag | kCapsLockFlag | kInsertFlag)) {}

  // Takes one byte from the keyboard; returns what it completes.
  KeyEvent Take(std::uint8_t byte);

  // The shift flags in the BIOS's layout.
  std::uint8_t Flags() const { return flags_; }
  // The keyboard's lock lights as its command EDh takes them: Scroll, Num, Caps Lock.
  std::uint8_t Lights() const;

 private:
  KeyEvent Press(std::uint8_t code, bool extended);
  KeyEvent Release(std::uint8_t code, bool extended);

  std::uint8_t flags_;
  // The Ctrl and Alt keys held: the left ones in the flags' bits, the right ones 4 bits up.
  std::uint8_t modifiersHeld_ = 0;
  std::uint8_t locksHeld_ = 0;  // the lock keys held down, in the flags' bits: no repeat toggles
  bool extended_ = false;       // an E0h came
  int pauseBytes_ = 0;          // the bytes of the Pause key's sequence still to come
  bool altNumber_ = false;      // digits typed on the keypad with Alt held
  std::uint8_t altValue_ = 0;
};

}  // namespace torvanix::bare
