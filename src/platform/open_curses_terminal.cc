#include <curses.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/curses_terminal.h"
#include "platform/curses_terminal_impl.h"
#include "platform/screen_painter.h"
#include "platform/terminal_signals.h"
#include "platform/tty_modes.h"

namespace torvanix {
namespace {

// Returns the bytes that give the cursor back visible, in the terminal's own shape,
// with plain attributes and the title found (and, on the Linux console, the bell's own
// pitch).
String RestoreBytes(const TerminalCaps& caps) {
  String bytes =
      caps.normalAttributes + caps.resetCursorStyle + caps.showCursor + caps.restoreTitle;
  if (caps.linuxConsole) bytes += ConsoleTones::kDefaults;
  return bytes;
}

// Sets curses up to draw the model: no input of its own, full updates even while keys
// wait, light grey on black, and the terminal's own screen rather than the alternate one.
void SetUpCurses(CursesSetup& setup) {
  typeahead(-1);
  nonl();
  cbreak();
  noecho();
  intrflush(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  // Starting curses queued the switch to the alternate screen; it goes out with this
  // first update (a plain clear, before any colors are set) and is undone at once, so
  // the program's last screen stays in the terminal after it ends. Back on its own
  // screen the terminal's cursor is where the shell left it and its rows hold the
  // shell's text, while curses believes in a cleared screen with the cursor at home:
  // curses forgets both, and the next update clears and paints the whole screen.
  doupdate();
  SendToTerminal(setup.caps.leaveAltScreen);
  ForgetTerminalState();
  setup.colors = has_colors() && start_color() == OK &&
                 init_pair(kTextColorPair, COLOR_WHITE, COLOR_BLACK) == OK;
  if (setup.colors) wbkgdset(stdscr, COLOR_PAIR(kTextColorPair) | ' ');
}

KeyDecoder MakeDecoder(const CursesSetup& setup) {
  KeyDecoder decoder(setup.utf8);
  for (const KeySequence& key : setup.caps.keys) decoder.AddSequence(key.bytes, key.key);
  return decoder;
}

}  // namespace

std::unique_ptr<Terminal> OpenCursesTerminal(const std::string& title, int& width,
                                             std::string& error) {
  // Step 1: check everything that can fail before anything is changed.
  if (!isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  // The locale's character set decides how glyphs are drawn and typed characters read;
  // numbers keep the C locale's decimal point whatever the user's locale says.
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  CursesSetup setup;
  setup.title = title;
  setup.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!ReadTerminalCaps(STDOUT_FILENO, setup.caps, error)) return nullptr;
  TerminalRestore modes;
  if (tcgetattr(STDIN_FILENO, &modes.foundInput) != 0 ||
      tcgetattr(STDOUT_FILENO, &modes.foundOutput) != 0) {
    error = std::string("cannot read the terminal's modes: ") + std::strerror(errno);
    return nullptr;
  }
  // Step 2: the handlers go in before curses starts, which then leaves these signals alone.
  modes.programInput = ProgramModes(modes.foundInput);
  SetTerminalRestore(modes, RestoreBytes(setup.caps));
  InstallTerminalSignals();
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    error = "cannot start curses on this terminal";
    return nullptr;
  }
  SetUpCurses(setup);
  ApplyProgramModes();
  SendToTerminal(setup.caps.saveTitle + TitleBytes(setup.caps, title));
  // Step 3: the width is fixed for the run by the size found now.
  width = COLS >= kMaxScreenWidth ? kMaxScreenWidth : 40;
  KeyInput input(STDIN_FILENO, MakeDecoder(setup),
                 EscapeDelayFromEnvironment(std::getenv("ESCDELAY")));
  return std::make_unique<CursesTerminal>(std::move(setup), std::move(input));
}

}  // namespace torvanix
