#include "barepc/scan_codes.h"

namespace torvanix::bare {

namespace {

// What a key gives alone and with Shift, Ctrl and Alt, as the BIOS's words: the scan code in
// the high byte, the character code in the low one; 0 where the combination gives no key.
struct KeyWords {
  std::uint16_t plain, shift, ctrl, alt;
};

constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;
constexpr std::uint8_t kReleased = 0x80;  // the bit a key's release code adds to its press code
constexpr std::uint8_t kCtrlKey = 0x1D, kLeftShiftKey = 0x2A, kRightShiftKey = 0x36, kAltKey = 0x38,
                       kCapsLockKey = 0x3A, kNumLockKey = 0x45, kScrollLockKey = 0x46,
                       kDelKey = 0x53;
// The keypad's keys that double as cursor keys, 47h (7, Home) to 53h (., Del), but for its
// minus (4Ah) and plus (4Eh).
constexpr std::uint8_t kFirstKeypadKey = 0x47, kLastKeypadKey = 0x53;
// The digit each keypad key from 47h on types with Num Lock, or -1.
constexpr int kKeypadDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0, -1};

// The keys from 01h (Esc) to 58h (F12), by their press codes. The keypad's rows give the
// cursor key without Num Lock and the digit with it (in the Shift column, which Shift swaps
// with the first).
constexpr KeyWords kKeys[0x59] = {
    {},
    {0x011B, 0x011B, 0x011B, 0x0100},  // 01 Esc
    {0x0231, 0x0221, 0x0000, 0x7800},  // 02 1 !
    {0x0332, 0x0340, 0x0300, 0x7900},  // 03 2 @
    {0x0433, 0x0423, 0x0000, 0x7A00},  // 04 3 #
    {0x0534, 0x0524, 0x0000, 0x7B00},  // 05 4 $
    {0x0635, 0x0625, 0x0000, 0x7C00},  // 06 5 %
    {0x0736, 0x075E, 0x071E, 0x7D00},  // 07 6 ^
    {0x0837, 0x0826, 0x0000, 0x7E00},  // 08 7 &
    {0x0938, 0x092A, 0x0000, 0x7F00},  // 09 8 *
    {0x0A39, 0x0A28, 0x0000, 0x8000},  // 0A 9 (
    {0x0B30, 0x0B29, 0x0000, 0x8100},  // 0B 0 )
    {0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // 0C - _
    {0x0D3D, 0x0D2B, 0x0000, 0x8300},  // 0D = +
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // 0E Backspace
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // 0F Tab
    {0x1071, 0x1051, 0x1011, 0x1000},  // 10 q
    {0x1177, 0x1157, 0x1117, 0x1100},  // 11 w
    {0x1265, 0x1245, 0x1205, 0x1200},  // 12 e
    {0x1372, 0x1352, 0x1312, 0x1300},  // 13 r
    {0x1474, 0x1454, 0x1414, 0x1400},  // 14 t
    {0x1579, 0x1559, 0x1519, 0x1500},  // 15 y
    {0x1675, 0x1655, 0x1615, 0x1600},  // 16 u
    {0x1769, 0x1749, 0x1709, 0x1700},  // 17 i
    {0x186F, 0x184F, 0x180F, 0x1800},  // 18 o
    {0x1970, 0x1950, 0x1910, 0x1900},  // 19 p
    {0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},  // 1A [ {
    {0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},  // 1B ] }
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // 1C Enter
    {},                                // 1D Ctrl
    {0x1E61, 0x1E41, 0x1E01, 0x1E00},  // 1E a
    {0x1F73, 0x1F53, 0x1F13, 0x1F00},  // 1F s
    {0x2064, 0x2044, 0x2004, 0x2000},  // 20 d
    {0x2166, 0x2146, 0x2106, 0x2100},  // 21 f
    {0x2267, 0x2247, 0x2207, 0x2200},  // 22 g
    {0x2368, 0x2348, 0x2308, 0x2300},  // 23 h
    {0x246A, 0x244A, 0x240A, 0x2400},  // 24 j
    {0x256B, 0x254B, 0x250B, 0x2500},  // 25 k
    {0x266C, 0x264C, 0x260C, 0x2600},  // 26 l
    {0x273B, 0x273A, 0x0000, 0x2700},  // 27 ; :
    {0x2827, 0x2822, 0x0000, 0x2800},  // 28 ' "
    {0x2960, 0x297E, 0x0000, 0x2900},  // 29 ` ~
    {},                                // 2A left Shift
    {0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},  // 2B \ |
    {0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // 2C z
    {0x2D78, 0x2D58, 0x2D18, 0x2D00},  // 2D x
    {0x2E63, 0x2E43, 0x2E03, 0x2E00},  // 2E c
    {0x2F76, 0x2F56, 0x2F16, 0x2F00},  // 2F v
    {0x3062, 0x3042, 0x3002, 0x3000},  // 30 b
    {0x316E, 0x314E, 0x310E, 0x3100},  // 31 n
    {0x326D, 0x324D, 0x320D, 0x3200},  // 32 m
    {0x332C, 0x333C, 0x0000, 0x3300},  // 33 , <
    {0x342E, 0x343E, 0x0000, 0x3400},  // 34 . >
    {0x352F, 0x353F, 0x0000, 0x3500},  // 35 / ?
    {},                                // 36 right Shift
    {0x372A, 0x372A, 0x9600, 0x3700},  // 37 keypad *
    {},                                // 38 Alt
    {0x3920, 0x3920, 0x3920, 0x3920},  // 39 Space
    {},                                // 3A Caps Lock
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // 3B F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // 3C F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // 3D F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // 3E F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // 3F F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // 40 F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // 41 F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // 42 F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // 43 F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // 44 F10
    {},                                // 45 Num Lock
    {},                                // 46 Scroll Lock
    {0x4700, 0x4737, 0x7700, 0x0000},  // 47 keypad 7 Home
    {0x4800, 0x4838, 0x8D00, 0x0000},  // 48 keypad 8 up
    {0x4900, 0x4939, 0x8400, 0x0000},  // 49 keypad 9 PgUp
    {0x4A2D, 0x4A2D, 0x8E00, 0x4A00},  // 4A keypad -
    {0x4B00, 0x4B34, 0x7300, 0x0000},  // 4B keypad 4 left
    {0x4C00, 0x4C35, 0x8F00, 0x0000},  // 4C keypad 5
    {0x4D00, 0x4D36, 0x7400, 0x0000},  // 4D keypad 6 right
    {0x4E2B, 0x4E2B, 0x9000, 0x4E00},  // 4E keypad +
    {0x4F00, 0x4F31, 0x7500, 0x0000},  // 4F keypad 1 End
    {0x5000, 0x5032, 0x9100, 0x0000},  // 50 keypad 2 down
    {0x5100, 0x5133, 0x7600, 0x0000},  // 51 keypad 3 PgDn
    {0x5200, 0x5230, 0x9200, 0x0000},  // 52 keypad 0 Ins
    {0x5300, 0x532E, 0x9300, 0x0000},  // 53 keypad . Del
    {},                                // 54 SysRq
    {},                                // 55
    {},                                // 56
    {0x8500, 0x8700, 0x8900, 0x8B00},  // 57 F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // 58 F12
};

// The extended keys (after E0h) that give a key: the grey cursor and editing keys, the
// keypad's Enter and /, each with its plain press code.
struct ExtendedKey {
  std::uint8_t code;
  KeyWords words;
};
constexpr ExtendedKey kExtendedKeys[] = {
    {0x1C, {0x1C0D, 0x1C0D, 0x1C0A, 0xA600}},  // keypad Enter
    {0x35, {0x352F, 0x352F, 0x9500, 0xA400}},  // keypad /
    {0x47, {0x4700, 0x4700, 0x7700, 0x9700}},  // Home
    {0x48, {0x4800, 0x4800, 0x8D00, 0x9800}},  // up
    {0x49, {0x4900, 0x4900, 0x8400, 0x9900}},  // PgUp
    {0x4B, {0x4B00, 0x4B00, 0x7300, 0x9B00}},  // left
    {0x4D, {0x4D00, 0x4D00, 0x7400, 0x9D00}},  // right
    {0x4F, {0x4F00, 0x4F00, 0x7500, 0x9F00}},  // End
    {0x50, {0x5000, 0x5000, 0x9100, 0xA000}},  // down
    {0x51, {0x5100, 0x5100, 0x7600, 0xA100}},  // PgDn
    {0x52, {0x5200, 0x5200, 0x9200, 0xA200}},  // Ins
    {0x53, {0x5300, 0x5300, 0x9300, 0xA300}},  // Del
};

KeyEvent KeyOf(std::uint16_t word) {
  if (word == 0) return {};
  return {KeyEventKind::Key, static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8)};
}

// The flag of a modifier key; the two Ctrl and the two Alt keys share theirs.
std::uint8_t ModifierFlag(std::uint8_t code) {
  switch (code) {
    case kCtrlKey:
      return kCtrlFlag;
    case kAltKey:
      return kAltFlag;
    case kLeftShiftKey:
      return kLeftShiftFlag;
    case kRightShiftKey:
      return kRightShiftFlag;
    default:
      return 0;
  }
}

std::uint8_t LockFlag(std::uint8_t code) {
  switch (code) {
    case kCapsLockKey:
      return kCapsLockFlag;
    case kNumLockKey:
      return kNumLockFlag;
    case kScrollLockKey:
      return kScrollLockFlag;
    default:
      return 0;
  }
}

bool IsLetter(std::uint16_t word) {
  const auto character = static_cast<std::uint8_t>(word);
  return character >= 'a' && character <= 'z';
}

}  // namespace

std::uint8_t ScanCodeDecoder::Lights() const {
  return static_cast<std::uint8_t>(((flags_ & kScrollLockFlag) != 0 ? 1 : 0) |
                                   ((flags_ & kNumLockFlag) != 0 ? 2 : 0) |
                                   ((flags_ & kCapsLockFlag) != 0 ? 4 : 0));
}

KeyEvent ScanCodeDecoder::Take(std::uint8_t byte) {
  // Step 1: the Pause key's six bytes give nothing; a prefix waits for its key.
  if (pauseBytes_ > 0) {
    --pauseBytes_;
    return {};
  }
  if (byte == kPausePrefix) {
    pauseBytes_ = 2;
    return {};
  }
  if (byte == kExtendedPrefix) {
    extended_ = true;
    return {};
  }
  // Step 2: the key, pressed or released.
  const bool extended = extended_;
  extended_ = false;
  const auto code = static_cast<std::uint8_t>(byte & ~kReleased);
  return (byte & kReleased) != 0 ? Release(code, extended) : Press(code, extended);
}

KeyEvent ScanCodeDecoder::Release(std::uint8_t code, bool extended) {
  locksHeld_ = static_cast<std::uint8_t>(locksHeld_ & ~LockFlag(code));
  const std::uint8_t modifier = ModifierFlag(code);
  // The shifts the keyboard sends around an extended key are not the Shift keys.
  if (modifier == 0 || (extended && modifier != kCtrlFlag && modifier != kAltFlag)) return {};
  const std::uint8_t bit = static_cast<std::uint8_t>(extended ? modifier << 4 : modifier);
  modifiersHeld_ = static_cast<std::uint8_t>(modifiersHeld_ & ~bit);
  if ((modifiersHeld_ & (modifier | modifier << 4)) == 0) {
    flags_ = static_cast<std::uint8_t>(flags_ & ~modifier);
  }
  // Alt let go ends a character code typed on the keypad.
  if (modifier == kAltFlag && (flags_ & kAltFlag) == 0 && altNumber_) {
    altNumber_ = false;
    if (altValue_ != 0) return {KeyEventKind::Key, altValue_, 0};
  }
  return {};
}

KeyEvent ScanCodeDecoder::Press(std::uint8_t code, bool extended) {
  const bool ctrl = (flags_ & kCtrlFlag) != 0;
  const bool alt = (flags_ & kAltFlag) != 0;
  const bool shift = (flags_ & (kLeftShiftFlag | kRightShiftFlag)) != 0;
  // Step 1: the modifiers and the locks, which give no key.
  if (const std::uint8_t modifier = ModifierFlag(code)) {
    if (extended && modifier != kCtrlFlag && modifier != kAltFlag) return {};
    modifiersHeld_ |= static_cast<std::uint8_t>(extended ? modifier << 4 : modifier);
    flags_ |= modifier;
    if (modifier == kAltFlag && !alt) altValue_ = 0;
    return {};
  }
  if (code == kScrollLockKey && (extended || ctrl)) return {KeyEventKind::Break};
  if (code == kDelKey && ctrl && alt) return {KeyEventKind::Restart};
  if (const std::uint8_t lock = LockFlag(code); lock != 0 && !extended) {
    if ((locksHeld_ & lock) == 0) flags_ ^= lock;  // a key held down repeats; it toggles once
    locksHeld_ |= lock;
    return {};
  }
  // Step 2: the words of the key.
  KeyWords words{};
  if (extended) {
    for (const ExtendedKey& key : kExtendedKeys) {
      if (key.code == code) words = key.words;
    }
  } else if (code < sizeof kKeys / sizeof kKeys[0]) {
    words = kKeys[code];
  }
  // Step 3: Alt with a keypad digit adds it to a character code that Alt's release gives.
  const bool keypad = !extended && code >= kFirstKeypadKey && code <= kLastKeypadKey;
  const int digit = keypad ? kKeypadDigits[code - kFirstKeypadKey] : -1;
  if (alt && !ctrl && digit >= 0) {
    altNumber_ = true;
    altValue_ = static_cast<std::uint8_t>(altValue_ * 10 + digit);
    return {};
  }
  // Step 4: Alt, then Ctrl, then Shift chooses, as the BIOS has it; Caps Lock swaps the
  // letters' cases and Num Lock the keypad's digits with its cursor keys.
  if (alt) return KeyOf(words.alt);
  if (ctrl) return KeyOf(words.ctrl);
  bool shifted = shift;
  if (IsLetter(words.plain) && (flags_ & kCapsLockFlag) != 0) shifted = !shifted;
  if (digit >= 0 || (keypad && code == kDelKey)) {
    if ((flags_ & kNumLockFlag) != 0) shifted = !shifted;
  }
  return KeyOf(shifted ? words.shift : words.plain);
}

}  // namespace torvanix::bare
