// The keyboard's bytes decoded as the BIOS decodes them, on a table of make and break codes:
// the modifiers and the locks, the extended keys after E0h, the Pause key's sequence and
// Ctrl-Break, Alt with the keypad's digits, and the queue the keys wait in.
#include "barepc/scan_codes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "barepc/ps2_keyboard.h"

namespace torvanix::bare {
namespace {

// The program's key text of each key the bytes complete, "<break>" and "<restart>" for those.
std::vector<std::string> Decoded(ScanCodeDecoder& decoder, const std::vector<int>& bytes) {
  std::vector<std::string> keys;
  for (const int byte : bytes) {
    const KeyEvent event = decoder.Take(static_cast<std::uint8_t>(byte));
    if (event.kind == KeyEventKind::Break) keys.emplace_back("<break>");
    if (event.kind == KeyEventKind::Restart) keys.emplace_back("<restart>");
    if (event.kind != KeyEventKind::Key) continue;
    keys.push_back(event.character != 0 ? std::string(1, static_cast<char>(event.character))
                                        : std::string{'\0', static_cast<char>(event.scanCode)});
  }
  return keys;
}

std::string Scan(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

TEST(ScanCodeDecoderTest, MakeAndBreakCodesGiveTheBiosKeys) {
  struct Case {
    const char* name;
    std::vector<int> bytes;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {"a pressed and released", {0x1E, 0x9E}, {"a"}},
      {"a release alone", {0x9E, 0xAA}, {}},
      {"Shift", {0x2A, 0x1E, 0x9E, 0xAA, 0x1E}, {"A", "a"}},
      {"right Shift", {0x36, 0x03, 0xB6}, {"@"}},
      {"Caps Lock swaps letters only", {0x3A, 0xBA, 0x1E, 0x02, 0x2A, 0x1E}, {"A", "1", "a"}},
      {"a held Caps Lock toggles once", {0x3A, 0x3A, 0x3A, 0xBA, 0x1E}, {"A"}},
      {"Ctrl with letters and signs",
       {0x1D, 0x2E, 0x1A, 0x0C, 0x0E, 0x1C, 0x03, 0x02},
       {"\x03", "\x1b", "\x1f", "\x7f", "\n", Scan(0x03)}},
      {"Ctrl held on either side", {0x1D, 0xE0, 0x1D, 0x9D, 0x2E, 0xE0, 0x9D, 0x2E}, {"\x03", "c"}},
      {"Alt with letters and digits",
       {0x38, 0x1E, 0x02, 0x0D, 0xB8, 0xE0, 0x38, 0x0B},
       {Scan(0x1E), Scan(0x78), Scan(0x83), Scan(0x81)}},
      {"function keys",
       {0x3B, 0x2A, 0x3B, 0xAA, 0x1D, 0x44, 0x9D, 0x38, 0x58},
       {Scan(0x3B), Scan(0x54), Scan(0x67), Scan(0x8C)}},
      {"Esc, Tab, Shift-Tab, Backspace, Enter",
       {0x01, 0x0F, 0x2A, 0x0F, 0xAA, 0x0E, 0x1C},
       {"\x1b", "\t", Scan(0x0F), "\b", "\r"}},
      {"grey cursor keys",
       {0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0x53, 0x1D, 0xE0, 0x4B, 0x9D},
       {Scan(0x48), Scan(0x53), Scan(0x73)}},
      {"the shifts the keyboard adds around a grey key",
       {0xE0, 0x2A, 0xE0, 0x52, 0xE0, 0xAA, 0x1E},
       {Scan(0x52), "a"}},
      {"keypad Enter and /",
       {0xE0, 0x1C, 0xE0, 0x35, 0x37, 0x4A, 0x4E},
       {"\r", "/", "*", "-", "+"}},
      {"keypad without Num Lock", {0x48, 0x53, 0x52}, {Scan(0x48), Scan(0x53), Scan(0x52)}},
      {"keypad with Num Lock, Shift swapping back",
       {0x45, 0xC5, 0x48, 0x53, 0x2A, 0x48},
       {"8", ".", Scan(0x48)}},
      {"Alt with keypad digits: a character code",
       {0x38, 0x4D, 0xCD, 0x4C, 0xCC, 0xB8, 0x1E},
       {"A", "a"}},
      {"Alt with keypad digits, mod 256", {0x38, 0x51, 0x4F, 0x4B, 0xB8}, {":"}},
      {"Ctrl-Break", {0x1D, 0xE0, 0x46, 0xE0, 0xC6, 0x9D}, {"<break>"}},
      {"Ctrl with Scroll Lock", {0x1D, 0x46, 0xC6, 0x9D}, {"<break>"}},
      {"Pause gives nothing and leaves no key held",
       {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5, 0x1E},
       {"a"}},
      {"Ctrl-Alt-Del", {0x1D, 0x38, 0x53}, {"<restart>"}},
      {"Ctrl-Alt with the grey Del", {0xE0, 0x1D, 0xE0, 0x38, 0xE0, 0x53}, {"<restart>"}},
      {"combinations the BIOS gives nothing for", {0x1D, 0x02, 0x27, 0x9D}, {}},
  };
  for (const Case& c : cases) {
    ScanCodeDecoder decoder(0);
    EXPECT_EQ(Decoded(decoder, c.bytes), c.keys) << c.name;
  }
}

TEST(ScanCodeDecoderTest, TheLocksGoOnFromTheBiosFlagsAndShowInTheLights) {
  // Num Lock on and Ctrl said held at start: the lock carries on, the Ctrl does not.
  ScanCodeDecoder decoder(kNumLockFlag | kCtrlFlag);
  EXPECT_EQ(decoder.Flags(), kNumLockFlag);
  EXPECT_EQ(decoder.Lights(), 2);
  EXPECT_EQ(Decoded(decoder, {0x48, 0x2E}), (std::vector<std::string>{"8", "c"}));
  Decoded(decoder, {0x3A, 0xBA, 0x46, 0xC6, 0x45, 0xC5, 0x2A});
  EXPECT_EQ(decoder.Flags(), kCapsLockFlag | kScrollLockFlag | kLeftShiftFlag);
  EXPECT_EQ(decoder.Lights(), 5);
}

TEST(KeyQueueTest, KeysComeOutInTheOrderPressedAndAFullQueueDropsTheNewest) {
  KeyQueue queue;
  KeyEvent key;
  EXPECT_FALSE(queue.Take(key));
  for (std::size_t i = 0; i + 1 < KeyQueue::kCapacity; ++i) {
    EXPECT_TRUE(queue.Put({KeyEventKind::Key, static_cast<std::uint8_t>('a' + i % 26), 0}));
  }
  EXPECT_FALSE(queue.Put({KeyEventKind::Key, '!', 0})) << "full";
  for (std::size_t i = 0; i + 1 < KeyQueue::kCapacity; ++i) {
    ASSERT_TRUE(queue.Take(key));
    EXPECT_EQ(key.character, 'a' + i % 26);
  }
  EXPECT_TRUE(queue.Empty());
  EXPECT_TRUE(queue.Put({KeyEventKind::Key, 'z', 0})) << "room again, across the ring's end";
  ASSERT_TRUE(queue.Take(key));
  EXPECT_EQ(key.character, 'z');
}

}  // namespace
}  // namespace torvanix::bare
