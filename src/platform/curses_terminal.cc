#include <curses.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/curses_terminal_impl.h"
#include "platform/monotonic_clock.h"
#include "platform/screen_painter.h"
#include "platform/terminal_signals.h"

namespace torvanix {
namespace {

// Returns the earlier of two time limits in milliseconds, where -1 means none.
int EarlierLimit(int first, int second) {
  if (first < 0) return second;
  if (second < 0) return first;
  return first < second ? first : second;
}

// Ends the process when the terminal has gone, as a hang-up would have.
[[noreturn]] void EndWithTerminalGone() {
  RestoreTerminalNow();
  std::signal(SIGHUP, SIG_DFL);
  std::raise(SIGHUP);
  _exit(1);
}

}  // namespace

void ForgetTerminalState() {
  // An update moves relative to where curses thinks the cursor is, and writes only the
  // cells it thinks have changed; from a wrong start it paints on the wrong rows. The
  // absolute move (-1: position unknown) puts both in step; mvcur writes through stdio,
  // so it is flushed ahead of the update.
  mvcur(-1, -1, 0, 0);
  std::fflush(stdout);
  clearok(curscr, TRUE);
}

CursesTerminal::CursesTerminal(CursesSetup setup, KeyInput input)
    : setup_(std::move(setup)), input_(std::move(input)) {}

void CursesTerminal::Show(const Screen& screen) {
  shown_ = screen;
  haveShown_ = true;
  Service();
  Paint();
}

String CursesTerminal::ReadKey() {
  Service();
  const std::int64_t now = MonotonicMs();
  ReadOrEnd(now);
  if (HeldByNotice(now)) return {};
  return input_.TakeKey(now);
}

void CursesTerminal::WaitForKey() {
  for (;;) {
    Service();
    const std::int64_t now = MonotonicMs();
    ReadOrEnd(now);
    const bool held = HeldByNotice(now);
    if (!held && input_.HasKey(now)) return;
    const int limit = EarlierLimit(input_.TimeUntilComplete(now), tones_.TimeUntilDue(now));
    const WakeReason reason = WaitForInputOrSignal(STDIN_FILENO, limit);
    if (!held && reason == WakeReason::Signal && BreakPending()) return;
  }
}

bool CursesTerminal::TakeBreak() {
  Service();
  HeldByNotice(MonotonicMs());
  return TakeBreakRequest();
}

void CursesTerminal::Beep() {
  beep();
}

void CursesTerminal::SignalError() {
  if (setup_.caps.linuxConsole) {
    SendToTerminal(tones_.Start(MonotonicMs()));
  } else {
    beep();
  }
}

void CursesTerminal::Exit(int status) {
  RestoreTerminalNow();
  std::exit(status);
}

void CursesTerminal::ReadOrEnd(std::int64_t nowMs) {
  if (!input_.ReadAvailable(nowMs)) EndWithTerminalGone();
}

// While the size notice hides the screen no key may act on what the user cannot see:
// keys are dropped, and the break key ends the program as Terminate would.
bool CursesTerminal::HeldByNotice(std::int64_t nowMs) {
  if (noticeRows_ == 0) return false;
  if (BreakPending()) EndUnderNotice();
  while (!input_.TakeKey(nowMs).empty()) {
    // each key is dropped unread
  }
  return true;
}

// Leaves the notice on the terminal, puts the cursor on the row below it (or the last
// row), and gives the terminal back with exit status 0.
void CursesTerminal::EndUnderNotice() {
  wmove(stdscr, noticeRows_ < LINES ? noticeRows_ : LINES - 1, 0);
  wnoutrefresh(stdscr);
  doupdate();
  Exit(0);
}

// Catches up with what happened outside the program's own steps: a resize, a resume
// after a suspend, the second tone of an error signal.
void CursesTerminal::Service() {
  bool repaint = false;
  if (TakeResizeRequest()) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
      resize_term(size.ws_row, size.ws_col);
    }
    repaint = true;
  }
  if (TakeResumeRequest()) {
    ApplyProgramModes();
    // The suspend put the title found back.
    SendToTerminal(setup_.caps.saveTitle + TitleBytes(setup_.caps, setup_.title));
    cursorKnown_ = false;
    repaint = true;
  }
  if (repaint && haveShown_) {
    // A resize or a stay in the shell can move the terminal's cursor behind curses'
    // back (a taller window pulls rows back from the scrollback).
    ForgetTerminalState();
    Paint();
  }
  SendToTerminal(tones_.TakeDue(MonotonicMs()));
}

void CursesTerminal::Paint() {
  noticeRows_ = PaintScreen(shown_, setup_.utf8, setup_.colors);
  wnoutrefresh(stdscr);
  doupdate();
  const ScreenState& state = shown_.state;
  SendCursor(noticeRows_ == 0 && state.cursorVisible,
             CursorStyleFor(state.cursorFirstScanLine, state.cursorLastScanLine));
}

void CursesTerminal::SendCursor(bool visible, int style) {
  String bytes;
  if (!cursorKnown_ || style != cursorStyle_) bytes += CursorStyleBytes(setup_.caps, style);
  if (!cursorKnown_ || visible != cursorVisible_) {
    bytes += visible ? setup_.caps.showCursor : setup_.caps.hideCursor;
  }
  SendToTerminal(bytes);
  cursorKnown_ = true;
  cursorVisible_ = visible;
  cursorStyle_ = style;
}

}  // namespace torvanix
