#include "entry/line_editor.h"

#include <array>
#include <optional>

#include "entry/entry_editor.h"

namespace torvanix {

namespace {

constexpr int kBreakCode = 3;

// Keys without a character code, as the code the editor gives them. Every other such
// key (function keys, PgUp, PgDn, Alt combinations) has none.
struct ScanCodeMapping {
  unsigned char scanCode;
  int code;
};
constexpr ScanCodeMapping kScanCodeMappings[] = {
    {0x4B, 29},   // left arrow
    {0x4D, 28},   // right arrow
    {0x52, 18},   // Ins
    {0x53, 127},  // Del
    {0x4F, 14},   // End
    {0x75, 5},    // Ctrl-End
    {0x47, 11},   // Home
    {0x77, 12},   // Ctrl-Home
    {0x48, 30},   // up arrow
    {0x50, 31},   // down arrow
    {0x73, 2},    // Ctrl-left
    {0x74, 6},    // Ctrl-right
    {0x76, 1},    // Ctrl-PgDn
};

using EditStep = bool (EntryEditor::*)(int code);

struct CodeAction {
  int code;
  EditStep step;
  bool leavesInsertMode;
};

// The codes with an action of their own; every other code is entered as a character.
constexpr CodeAction kCodeActions[] = {
    {13, &EntryEditor::EndEntry, true},           // Enter, Ctrl-M
    {27, &EntryEditor::ClearEntry, true},         // Esc, Ctrl-[
    {8, &EntryEditor::DeleteBackward, false},     // Backspace, Ctrl-H
    {127, &EntryEditor::DeleteAtCursor, false},   // Del, Ctrl-Backspace
    {29, &EntryEditor::MoveLeft, true},           // left arrow, Ctrl-]
    {28, &EntryEditor::MoveRight, true},          // right arrow, Ctrl-backslash
    {14, &EntryEditor::MoveToEnd, true},          // End, Ctrl-N
    {5, &EntryEditor::CutToEnd, true},            // Ctrl-End, Ctrl-E
    {18, &EntryEditor::ToggleInsertMode, false},  // Ins, Ctrl-R
    {9, &EntryEditor::EnterTab, false},           // Tab, Ctrl-I
    {3, &EntryEditor::Abandon, true},             // Ctrl-Break, Ctrl-C
    {2, &EntryEditor::Refuse, false},             // Ctrl-left, Ctrl-B
    {6, &EntryEditor::Refuse, false},             // Ctrl-right, Ctrl-F
    {10, &EntryEditor::Refuse, false},            // Ctrl-Enter, Ctrl-J
    {11, &EntryEditor::Refuse, false},            // Home, Ctrl-K
    {12, &EntryEditor::Refuse, false},            // Ctrl-Home, Ctrl-L
    {30, &EntryEditor::Refuse, false},            // up arrow, Ctrl-^
    {31, &EntryEditor::Refuse, false},            // down arrow, Ctrl-_
};

// The action of every code from 0 to 255, generated from the list above.
constexpr std::array<CodeAction, 256> BuildActionTable() {
  std::array<CodeAction, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[static_cast<std::size_t>(code)] = {code, &EntryEditor::EnterCharacter, false};
  }
  for (const CodeAction& action : kCodeActions) {
    table[static_cast<std::size_t>(action.code)] = action;
  }
  return table;
}
constexpr std::array<CodeAction, 256> kActionByCode = BuildActionTable();

// Returns the editor code of a key text, or nothing for a key without one.
std::optional<int> DecodeKey(const String& key) {
  if (key.size() == 1) return static_cast<unsigned char>(key[0]);
  if (key.size() != 2 || key[0] != '\0') return std::nullopt;
  for (const ScanCodeMapping& mapping : kScanCodeMappings) {
    if (static_cast<unsigned char>(key[1]) == mapping.scanCode) return mapping.code;
  }
  return std::nullopt;
}

// Shows the cursor in the shape of the mode, waits for a key or a pending break (which
// reads as code 3), and hides the cursor again.
String AwaitKey(Console& console) {
  ScreenState& state = console.screen.state;
  state.cursorVisible = true;
  state.cursorFirstScanLine = console.insertMode ? kInsertFirstScanLine : kUnderlineFirstScanLine;
  state.cursorLastScanLine = kCursorLastScanLine;
  String key;
  for (;;) {
    if (console.terminal.TakeBreak()) {
      key = String(1, static_cast<char>(kBreakCode));
      break;
    }
    key = console.terminal.ReadKey();
    if (!key.empty()) break;
    FlushConsole(console);
    console.terminal.WaitForKey();
  }
  state.cursorVisible = false;
  return key;
}

}  // namespace

String EditLine(Console& console) {
  EntryEditor editor(console);
  for (;;) {
    const std::optional<int> code = DecodeKey(AwaitKey(console));
    if (!code) {
      console.terminal.SignalError();
      continue;
    }
    const CodeAction& action = kActionByCode[static_cast<std::size_t>(*code)];
    if (action.leavesInsertMode) console.insertMode = false;
    if (!(editor.*action.step)(*code)) return editor.entry().text;
  }
}

}  // namespace torvanix
