// The real terminal: ncurses draws the cell model; keys, break, sounds and signals around it.
#pragma once

#include <cstdint>

#include "platform/console_tones.h"
#include "platform/key_input.h"
#include "platform/terminal_caps.h"
#include "screen/terminal.h"

namespace torvanix {

struct CursesSetup {
  TerminalCaps caps;
  String title;         // the window title while the program runs
  bool utf8 = false;    // the locale shows the PC glyphs
  bool colors = false;  // light grey on black is set up as a color pair
};

class CursesTerminal final : public Terminal {
 public:
  // Takes over a terminal that ncurses has just been started on.
  CursesTerminal(CursesSetup setup, KeyInput input);

  void Show(const Screen& screen) override;
  String ReadKey() override;
  void WaitForKey() override;
  bool TakeBreak() override;
  void Beep() override;
  void SignalError() override;
  [[noreturn]] void Exit(int status) override;

 private:
  void Service();
  void Paint();
  void SendCursor(bool visible, int style);
  void ReadOrEnd(std::int64_t nowMs);
  bool HeldByNotice(std::int64_t nowMs);
  [[noreturn]] void EndUnderNotice();

  CursesSetup setup_;
  KeyInput input_;
  ConsoleTones tones_;
  Screen shown_;
  bool haveShown_ = false;
  int noticeRows_ = 0;        // the rows of the size notice shown instead of the screen, or 0
  bool cursorKnown_ = false;  // whether the terminal's cursor state is the one below
  bool cursorVisible_ = false;
  int cursorStyle_ = 0;
};

// Puts curses in step with a terminal whose cursor position and contents are unknown to it:
// the cursor goes home by an absolute move, and the next update repaints every cell.
void ForgetTerminalState();

}  // namespace torvanix
