// The editing steps of the line editor, each keeping the entry and its echo in step.
#pragma once

#include "entry/line_editor.h"
#include "screen/console.h"

namespace torvanix {

// An entry being edited on the console's screen. Every action takes the key's code and
// returns whether the entry goes on (false only for Enter).
class EntryEditor {
 public:
  // Starts an empty entry at the cursor.
  explicit EntryEditor(Console& console);

  // Adds the character at the cursor, replacing or inserting by the console's mode.
  bool EnterCharacter(int code);
  // Ends the entry.
  bool EndEntry(int code);
  // Blanks the entry on the screen and starts it again, empty, at its start position.
  bool ClearEntry(int code);
  // Moves one place left and deletes the character there.
  bool DeleteBackward(int code);
  // Deletes the character at the cursor; the rest of the entry moves one place left.
  bool DeleteAtCursor(int code);
  // Moves one place left, from column 1 to the last column of the row above.
  bool MoveLeft(int code);
  // Moves one place right, from the last column to column 1 of the next row.
  bool MoveRight(int code);
  // Moves to the end of the entry.
  bool MoveToEnd(int code);
  // Blanks the entry from the cursor on and ends it there.
  bool CutToEnd(int code);
  // Switches between overwrite and insert mode.
  bool ToggleInsertMode(int code);
  // Enters blanks up to the next column that is a multiple of 8, unless the entry
  // would reach 255 characters.
  bool EnterTab(int code);
  // Gives the error signal and changes nothing.
  bool Refuse(int code);
  // Ends the program: a new line, "*Break*", then Terminate.
  [[noreturn]] bool Abandon(int code);

  const EntryLine& entry() const { return entry_; }

 private:
  ScreenPosition PositionOf(std::size_t index) const;
  void Echo(int code);
  void EchoFrom(std::size_t index);
  void BlankCells(std::size_t from, std::size_t count);
  void PlaceCursor();

  Console& console_;
  Screen& screen_;
  EntryLine entry_;
};

}  // namespace torvanix
