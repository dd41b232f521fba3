// What this terminal's terminfo entry says about the sequences the terminal layer needs.
#pragma once

#include <vector>

#include "base/types.h"
#include "platform/pc_keys.h"

namespace torvanix {

// Every string is ready to send as it stands: parameters filled in and padding expanded
// the way tputs sends it, while the entry was loaded (a signal handler sends some of them).
struct TerminalCaps {
  String showCursor;        // cnorm: visible, normal
  String hideCursor;        // civis
  String underlineCursor;   // Ss with kUnderlineStyle, "" when the terminal has no Ss
  String blockCursor;       // Ss with kBlockStyle
  String resetCursorStyle;  // Se: the terminal's own default shape
  String normalAttributes;  // sgr0
  String leaveAltScreen;    // rmcup, sent when ncurses has just entered the alternate screen
  // The window title: the bytes before and after its text, "" where the terminal has none;
  // the title found is saved before the program's is set and put back at the end, where
  // the terminal can (an xterm's title stack), or the status line given up (dsl).
  String titleStart;  // tsl, or xterm's OSC 2 where the entry says XT
  String titleEnd;    // fsl, or BEL
  String saveTitle;
  String restoreTitle;
  bool linuxConsole = false;      // the Linux console, whose bell can change pitch
  std::vector<KeySequence> keys;  // what the keys of TerminfoKeys() send here (raw, for input)
};

// Looks the terminal ($TERM) up; on failure returns false and says why in error.
// Leaves no terminfo entry loaded.
bool ReadTerminalCaps(int outputFd, TerminalCaps& caps, String& error);

// The DECSCUSR styles used here: a blinking underline for overwriting, a blinking
// block for the tall insert-mode cursor (the tallest shape terminals offer).
constexpr int kUnderlineStyle = 3;
constexpr int kBlockStyle = 1;

// Returns the style that stands for a PC cursor spanning these scan lines of an 8-line cell.
int CursorStyleFor(int firstScanLine, int lastScanLine);

// Returns the bytes that set the style, or "" when the terminal cannot.
String CursorStyleBytes(const TerminalCaps& caps, int style);

// Returns the bytes that set the window title, or "" when the terminal cannot.
String TitleBytes(const TerminalCaps& caps, const String& title);

}  // namespace torvanix
