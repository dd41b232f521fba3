// The signals that the terminal layer handles: the break key, resizes, suspend and
// resume, and every signal that ends the process, which must give the terminal back first.
#pragma once

#include <termios.h>

#include <string_view>

namespace torvanix {

// What the terminal looked like at start and how the program runs it; kept where a
// signal handler can reach it with async-signal-safe calls only.
struct TerminalRestore {
  termios foundInput{};    // standard input's modes as found
  termios foundOutput{};   // standard output's modes as found (it may be another device)
  termios programInput{};  // the modes the program runs with
};

// Writes bytes to the terminal, unbuffered (curses has flushed its own output by then); safe
// in a signal handler.
void SendToTerminal(std::string_view bytes);

// Records how to give the terminal back: the modes, and the bytes that show the cursor
// in its normal shape (written as they stand). Call before InstallTerminalSignals.
void SetTerminalRestore(const TerminalRestore& modes, std::string_view restoreBytes);

// Installs the handlers. Ctrl-C only marks a break; a resize or resume only marks that
// the screen must be drawn again; suspend and every ending signal restore the terminal.
void InstallTerminalSignals();

// Gives the terminal back as it was found, using only async-signal-safe calls.
void RestoreTerminalNow();

// Puts the program's own terminal modes back (after a suspend).
void ApplyProgramModes();

// Each returns whether its event happened since the last call, and forgets it.
bool TakeBreakRequest();
// Returns whether a break is waiting, leaving it to TakeBreakRequest.
bool BreakPending();
bool TakeResizeRequest();
bool TakeResumeRequest();

enum class WakeReason { Ready, Signal, Timeout };

// Blocks until fd is readable (or hung up), a handled signal arrives, or timeoutMs passes
// (-1: no limit). A signal that came just before the call also wakes it, never lost in between.
WakeReason WaitForInputOrSignal(int fd, int timeoutMs);

}  // namespace torvanix
