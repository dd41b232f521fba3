#include "platform/pc_keys.h"

#include <array>
#include <iterator>
#include <string>

namespace torvanix {
namespace {

// How a key's sequence is spelt: CSI or SS3 with a final letter ("ESC [ A", "ESC O A",
// modified "ESC [ 1 ; m A"), or CSI with a number and "~" ("ESC [ 3 ~", "ESC [ 3 ; m ~").
enum class Form { Letter, Tilde };

struct PcKey {
  Form form;
  int code;                              // the final letter, or the number before "~"
  std::uint8_t plain, shift, ctrl, alt;  // PC scan codes with each modifier
};

// Scan codes from the PC keyboard BIOS (enhanced keyboard, INT 16h function 10h).
constexpr PcKey kPcKeys[] = {
    {Form::Letter, 'A', 0x48, 0x48, 0x8D, 0x98},  // up
    {Form::Letter, 'B', 0x50, 0x50, 0x91, 0xA0},  // down
    {Form::Letter, 'C', 0x4D, 0x4D, 0x74, 0x9D},  // right
    {Form::Letter, 'D', 0x4B, 0x4B, 0x73, 0x9B},  // left
    {Form::Letter, 'H', 0x47, 0x47, 0x77, 0x97},  // Home
    {Form::Letter, 'F', 0x4F, 0x4F, 0x75, 0x9F},  // End
    {Form::Letter, 'P', 0x3B, 0x54, 0x5E, 0x68},  // F1
    {Form::Letter, 'Q', 0x3C, 0x55, 0x5F, 0x69},  // F2
    {Form::Letter, 'R', 0x3D, 0x56, 0x60, 0x6A},  // F3
    {Form::Letter, 'S', 0x3E, 0x57, 0x61, 0x6B},  // F4
    {Form::Tilde, 1, 0x47, 0x47, 0x77, 0x97},     // Home
    {Form::Tilde, 7, 0x47, 0x47, 0x77, 0x97},     // Home (rxvt)
    {Form::Tilde, 4, 0x4F, 0x4F, 0x75, 0x9F},     // End
    {Form::Tilde, 8, 0x4F, 0x4F, 0x75, 0x9F},     // End (rxvt)
    {Form::Tilde, 2, 0x52, 0x52, 0x92, 0xA2},     // Ins
    {Form::Tilde, 3, 0x53, 0x53, 0x93, 0xA3},     // Del
    {Form::Tilde, 5, 0x49, 0x49, 0x84, 0x99},     // PgUp
    {Form::Tilde, 6, 0x51, 0x51, 0x76, 0xA1},     // PgDn
    {Form::Tilde, 11, 0x3B, 0x54, 0x5E, 0x68},    // F1 (rxvt)
    {Form::Tilde, 12, 0x3C, 0x55, 0x5F, 0x69},    // F2 (rxvt)
    {Form::Tilde, 13, 0x3D, 0x56, 0x60, 0x6A},    // F3 (rxvt)
    {Form::Tilde, 14, 0x3E, 0x57, 0x61, 0x6B},    // F4 (rxvt)
    {Form::Tilde, 15, 0x3F, 0x58, 0x62, 0x6C},    // F5
    {Form::Tilde, 17, 0x40, 0x59, 0x63, 0x6D},    // F6
    {Form::Tilde, 18, 0x41, 0x5A, 0x64, 0x6E},    // F7
    {Form::Tilde, 19, 0x42, 0x5B, 0x65, 0x6F},    // F8
    {Form::Tilde, 20, 0x43, 0x5C, 0x66, 0x70},    // F9
    {Form::Tilde, 21, 0x44, 0x5D, 0x67, 0x71},    // F10
    {Form::Tilde, 23, 0x85, 0x87, 0x89, 0x8B},    // F11
    {Form::Tilde, 24, 0x86, 0x88, 0x8A, 0x8C},    // F12
};

// xterm's modifier parameter: 1 + (Shift 1, Alt 2, Ctrl 4). Ctrl+Shift counts as Ctrl
// and Alt+Shift as Alt, as a PC keyboard reports them.
struct Modifier {
  int parameter;
  std::uint8_t PcKey::*scanCode;
};
constexpr Modifier kModifiers[] = {
    {2, &PcKey::shift}, {3, &PcKey::alt}, {4, &PcKey::alt}, {5, &PcKey::ctrl}, {6, &PcKey::ctrl}};

// Sequences that follow no pattern above: the Linux console's F1 to F5, rxvt's
// modified arrows, Shift-Tab, and the two single bytes with a PC meaning of their own.
const KeySequence kOddSequences[] = {
    {"\x1b[[A", ScanKeyText(0x3B)},
    {"\x1b[[B", ScanKeyText(0x3C)},
    {"\x1b[[C", ScanKeyText(0x3D)},
    {"\x1b[[D", ScanKeyText(0x3E)},
    {"\x1b[[E", ScanKeyText(0x3F)},
    {"\x1b[a", ScanKeyText(0x48)},
    {"\x1b[b", ScanKeyText(0x50)},
    {"\x1b[c", ScanKeyText(0x4D)},
    {"\x1b[d", ScanKeyText(0x4B)},
    {"\x1bOa", ScanKeyText(0x8D)},
    {"\x1bOb", ScanKeyText(0x91)},
    {"\x1bOc", ScanKeyText(0x74)},
    {"\x1bOd", ScanKeyText(0x73)},
    {"\x1b[Z", ScanKeyText(0x0F)},
    {"\x7f", "\x08"},                      // Backspace sends DEL; the PC gives code 8
    {String(1, '\0'), ScanKeyText(0x03)},  // Ctrl-Space and Ctrl-@, the PC's Ctrl-2
};

// PC scan codes of the letter keys A to Z, for Alt with a letter.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// The top-row keys that have an Alt form without a character code; Alt with the key at
// index k gives scan code 0x78 + k (Alt+1 0x78 to Alt+0 0x81, Alt+- 0x82, Alt+= 0x83).
constexpr char kTopRowKeys[] = "1234567890-=";
constexpr std::uint8_t kAltOneScanCode = 0x78;

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcuu1", 0x48}, {"kcud1", 0x50}, {"kcub1", 0x4B}, {"kcuf1", 0x4D}, {"khome", 0x47},
    {"kend", 0x4F},  {"kpp", 0x49},   {"knp", 0x51},   {"kich1", 0x52}, {"kdch1", 0x53},
    {"kf1", 0x3B},   {"kf2", 0x3C},   {"kf3", 0x3D},   {"kf4", 0x3E},   {"kf5", 0x3F},
    {"kf6", 0x40},   {"kf7", 0x41},   {"kf8", 0x42},   {"kf9", 0x43},   {"kf10", 0x44},
    {"kf11", 0x85},  {"kf12", 0x86},  {"kLFT5", 0x73}, {"kRIT5", 0x74}, {"kEND5", 0x75},
    {"kNXT5", 0x76}, {"kHOM5", 0x77}, {"kcbt", 0x0F},  {"kbs", 0}};

// Appends the plain and modified sequences of one key.
void AddPcKey(const PcKey& key, std::vector<KeySequence>& out) {
  const String csi = "\x1b[";
  if (key.form == Form::Letter) {
    const String final(1, static_cast<char>(key.code));
    out.push_back({csi + final, ScanKeyText(key.plain)});
    out.push_back({"\x1bO" + final, ScanKeyText(key.plain)});
    for (const Modifier& m : kModifiers) {
      out.push_back(
          {csi + "1;" + std::to_string(m.parameter) + final, ScanKeyText(key.*m.scanCode)});
    }
    return;
  }
  const String number = csi + std::to_string(key.code);
  out.push_back({number + "~", ScanKeyText(key.plain)});
  for (const Modifier& m : kModifiers) {
    out.push_back({number + ";" + std::to_string(m.parameter) + "~", ScanKeyText(key.*m.scanCode)});
  }
  out.push_back({number + "$", ScanKeyText(key.shift)});  // rxvt
  out.push_back({number + "^", ScanKeyText(key.ctrl)});   // rxvt
  out.push_back({number + "@", ScanKeyText(key.ctrl)});   // rxvt, Ctrl+Shift
}

}  // namespace

String ScanKeyText(std::uint8_t scanCode) {
  return String{'\0', static_cast<char>(scanCode)};
}

std::vector<KeySequence> CommonKeySequences() {
  std::vector<KeySequence> sequences;
  for (const PcKey& key : kPcKeys) {
    AddPcKey(key, sequences);
  }
  sequences.insert(sequences.end(), std::begin(kOddSequences), std::end(kOddSequences));
  for (int letter = 0; letter < 26; ++letter) {
    const String alt = ScanKeyText(kLetterScanCodes[letter]);
    sequences.push_back({String{'\x1b', static_cast<char>('a' + letter)}, alt});
    sequences.push_back({String{'\x1b', static_cast<char>('A' + letter)}, alt});
  }
  for (std::size_t index = 0; index + 1 < sizeof kTopRowKeys; ++index) {
    sequences.push_back({String{'\x1b', kTopRowKeys[index]},
                         ScanKeyText(static_cast<std::uint8_t>(kAltOneScanCode + index))});
  }
  return sequences;
}

std::span<const TerminfoKey> TerminfoKeys() {
  return kTerminfoKeys;
}

}  // namespace torvanix
