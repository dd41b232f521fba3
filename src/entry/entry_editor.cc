#include "entry/entry_editor.h"

#include <algorithm>

namespace torvanix {

namespace {

constexpr int kBlank = ' ';
constexpr int kBell = 7;          // PutChar rings it without drawing or moving
constexpr int kCursorRight = 28;  // PutChar's move right
constexpr int kCursorLeft = 29;   // PutChar's move left
constexpr int kTabStop = 8;
constexpr char kBreakText[] = "*Break*";

}  // namespace

EntryEditor::EntryEditor(Console& console) : console_(console), screen_(console.screen) {
  entry_.start = ScreenPosition{screen_.state.row, screen_.state.column};
}

// The entry's characters lie one after the other from the start position, row after row.
ScreenPosition EntryEditor::PositionOf(std::size_t index) const {
  const int width = screen_.state.width;
  const int offset = entry_.start.column - 1 + static_cast<int>(index);
  return ScreenPosition{entry_.start.row + offset / width, offset % width + 1};
}

// Writes code at the cursor and moves one place on; a write that scrolls the text area takes
// the start with it. Every entered code has a cell of its own: the bell keeps the cell as it
// was, but the cursor still moves past it (and scrolls from the end of row 24), or what follows
// would stand one cell early, or on the function-key row.
void EntryEditor::Echo(int code) {
  const bool atScrollPoint =
      screen_.state.column == screen_.state.width && screen_.state.row >= kTextAreaRows;
  screen_.PutChar(code);
  if (code == kBell) screen_.PutChar(kCursorRight);
  if (atScrollPoint && screen_.state.column == 1) {
    entry_.start.row = std::max(1, entry_.start.row - 1);
  }
}

void EntryEditor::EchoFrom(std::size_t index) {
  const ScreenPosition from = PositionOf(index);
  screen_.Locate(from.row, from.column);
  for (std::size_t i = index; i < entry_.text.size(); ++i) {
    Echo(static_cast<unsigned char>(entry_.text[i]));
  }
}

void EntryEditor::BlankCells(std::size_t from, std::size_t count) {
  const ScreenPosition first = PositionOf(from);
  screen_.Locate(first.row, first.column);
  for (std::size_t i = 0; i < count; ++i) Echo(kBlank);
}

// Puts the screen cursor on the cursor index.
void EntryEditor::PlaceCursor() {
  const ScreenPosition cursor = PositionOf(entry_.cursorIndex);
  screen_.Locate(cursor.row, cursor.column);
}

bool EntryEditor::EnterCharacter(int code) {
  String& text = entry_.text;
  const bool atEnd = entry_.cursorIndex == text.size();
  if (!console_.insertMode || atEnd) {
    if (entry_.cursorIndex == kMaxEntryLength) return Refuse(code);
    if (atEnd) {
      text.push_back(static_cast<char>(code));
    } else {
      text[entry_.cursorIndex] = static_cast<char>(code);
    }
    Echo(code);
  } else {
    if (text.size() == kMaxEntryLength) return Refuse(code);
    text.insert(entry_.cursorIndex, 1, static_cast<char>(code));
    EchoFrom(entry_.cursorIndex);
  }
  ++entry_.cursorIndex;
  PlaceCursor();
  return true;
}

bool EntryEditor::EndEntry(int /*code*/) {
  return false;
}

bool EntryEditor::ClearEntry(int /*code*/) {
  BlankCells(0, entry_.text.size());
  entry_.text.clear();
  entry_.cursorIndex = 0;
  PlaceCursor();
  return true;
}

bool EntryEditor::DeleteBackward(int code) {
  if (entry_.cursorIndex == 0) return true;
  --entry_.cursorIndex;
  return DeleteAtCursor(code);
}

bool EntryEditor::DeleteAtCursor(int /*code*/) {
  if (entry_.cursorIndex < entry_.text.size()) {
    entry_.text.erase(entry_.cursorIndex, 1);
    EchoFrom(entry_.cursorIndex);
    BlankCells(entry_.text.size(), 1);
  }
  PlaceCursor();
  return true;
}

bool EntryEditor::MoveLeft(int /*code*/) {
  if (entry_.cursorIndex > 0) {
    screen_.PutChar(kCursorLeft);
    --entry_.cursorIndex;
  }
  PlaceCursor();
  return true;
}

bool EntryEditor::MoveRight(int /*code*/) {
  if (entry_.cursorIndex < entry_.text.size()) {
    Echo(kCursorRight);
    ++entry_.cursorIndex;
  }
  PlaceCursor();
  return true;
}

bool EntryEditor::MoveToEnd(int /*code*/) {
  entry_.cursorIndex = entry_.text.size();
  PlaceCursor();
  return true;
}

bool EntryEditor::CutToEnd(int /*code*/) {
  BlankCells(entry_.cursorIndex, entry_.text.size() - entry_.cursorIndex);
  entry_.text.resize(entry_.cursorIndex);
  PlaceCursor();
  return true;
}

bool EntryEditor::ToggleInsertMode(int /*code*/) {
  console_.insertMode = !console_.insertMode;
  return true;
}

bool EntryEditor::EnterTab(int code) {
  const int blanks = kTabStop - screen_.state.column % kTabStop;
  if (entry_.text.size() + static_cast<std::size_t>(blanks) >= kMaxEntryLength) {
    return Refuse(code);
  }
  for (int i = 0; i < blanks; ++i) EnterCharacter(kBlank);
  return true;
}

bool EntryEditor::Refuse(int /*code*/) {
  console_.terminal.SignalError();
  return true;
}

bool EntryEditor::Abandon(int /*code*/) {
  screen_.NewLine();
  for (const char* c = kBreakText; *c != '\0'; ++c) screen_.PutChar(*c);
  Terminate(console_);
}

}  // namespace torvanix
