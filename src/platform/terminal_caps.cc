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
  caps.showCursor = StringCap("cnorm");
  caps.hideCursor = StringCap("civis");
  caps.setCursorStyle = StringCap("Ss");
  caps.resetCursorStyle = StringCap("Se");
  caps.normalAttributes = StringCap("sgr0");
  if (!StringCap("smcup").empty()) caps.leaveAltScreen = StringCap("rmcup");
  caps.linuxConsole = std::strncmp(type, "linux", 5) == 0;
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
  if (caps.setCursorStyle.empty()) return {};
  const char* bytes = tiparm(caps.setCursorStyle.c_str(), style);
  return bytes == nullptr ? String() : String(bytes);
}

}  // namespace torvanix
