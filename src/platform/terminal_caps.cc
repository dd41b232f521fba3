#include "platform/terminal_caps.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace torvanix {
namespace {

// Returns a string capability of the loaded entry, or "" when it is absent or cancelled.
String StringCap(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

String* gExpansion = nullptr;  // where tputs' output goes while Expanded runs

int AppendToExpansion(int byte) {
  gExpansion->push_back(static_cast<char>(byte));
  return byte;
}

// Returns the bytes tputs sends for a capability of the loaded entry: a padding marker
// ("$<2>") becomes the delay it stands for, or nothing where the terminal needs none.
String Expanded(const String& capability) {
  if (capability.empty()) return {};
  String bytes;
  gExpansion = &bytes;
  tputs(capability.c_str(), 1, AppendToExpansion);
  gExpansion = nullptr;
  return bytes;
}

// Returns the expanded bytes of a string capability, or "" when it is absent or cancelled.
String ExpandedCap(const char* name) {
  return Expanded(StringCap(name));
}

// Returns the expanded bytes of the Ss capability for one cursor style.
String CursorStyleCap(const String& setCursorStyle, int style) {
  if (setCursorStyle.empty()) return {};
  const char* bytes = tiparm(setCursorStyle.c_str(), style);
  return bytes == nullptr ? String() : Expanded(bytes);
}

// Fills in the title's sequences: the status line of an entry that has one (tmux's and
// screen's is the window title), else the OSC that an entry marked XT (xterm's extension)
// understands, with xterm's stack to keep the title found.
void ReadTitleCaps(TerminalCaps& caps) {
  const String toStatusLine = ExpandedCap("tsl");
  const String fromStatusLine = ExpandedCap("fsl");
  if (!toStatusLine.empty() && !fromStatusLine.empty()) {
    caps.titleStart = toStatusLine;
    caps.titleEnd = fromStatusLine;
    caps.restoreTitle = ExpandedCap("dsl");
  } else if (tigetflag("XT") > 0) {
    caps.titleStart = String("\x1b]2;");
    caps.titleEnd = String("\x07");
    caps.saveTitle = String("\x1b[22;2t");     // XTWINOPS: push the window title
    caps.restoreTitle = String("\x1b[23;2t");  // and pop it
  }
}

}  // namespace

bool ReadTerminalCaps(int outputFd, TerminalCaps& caps, String& error) {
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return false;
  }
  int status = 0;
  if (setupterm(nullptr, outputFd, &status) != OK) {
    error = status == -1 ? "no terminfo database was found"
                         : String("unknown terminal type \"") + type + "\"";
    return false;
  }
  if (StringCap("cup").empty()) {
    error = String("terminal type \"") + type + "\" cannot place the cursor";
    del_curterm(cur_term);
    return false;
  }
  caps.showCursor = ExpandedCap("cnorm");
  caps.hideCursor = ExpandedCap("civis");
  const String setCursorStyle = StringCap("Ss");
  caps.underlineCursor = CursorStyleCap(setCursorStyle, kUnderlineStyle);
  caps.blockCursor = CursorStyleCap(setCursorStyle, kBlockStyle);
  caps.resetCursorStyle = ExpandedCap("Se");
  caps.normalAttributes = ExpandedCap("sgr0");
  if (!StringCap("smcup").empty()) caps.leaveAltScreen = ExpandedCap("rmcup");
  caps.linuxConsole = std::strncmp(type, "linux", 5) == 0;
  ReadTitleCaps(caps);
  for (const TerminfoKey& key : TerminfoKeys()) {
    const String bytes = StringCap(key.capability);
    if (bytes.empty()) continue;
    caps.keys.push_back({bytes, key.scanCode == 0 ? String("\x08") : ScanKeyText(key.scanCode)});
  }
  del_curterm(cur_term);
  return true;
}

int CursorStyleFor(int firstScanLine, int lastScanLine) {
  // Two lines or fewer read as an underline; anything taller as the block.
  return lastScanLine - firstScanLine <= 1 ? kUnderlineStyle : kBlockStyle;
}

String CursorStyleBytes(const TerminalCaps& caps, int style) {
  return style == kBlockStyle ? caps.blockCursor : caps.underlineCursor;
}

String TitleBytes(const TerminalCaps& caps, const String& title) {
  if (caps.titleStart.empty()) return {};
  return caps.titleStart + title + caps.titleEnd;
}

}  // namespace torvanix
