#include "platform/terminal_signals.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <vector>

#include "platform/ending_signals.h"

namespace torvanix {
namespace {

volatile std::sig_atomic_t gBreak = 0;
volatile std::sig_atomic_t gResize = 0;
volatile std::sig_atomic_t gResume = 0;

TerminalRestore gModes;
char gRestoreBytes[512];
std::size_t gRestoreLength = 0;

void Handle(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void OnBreak(int) {
  gBreak = 1;
}
void OnResize(int) {
  gResize = 1;
}

void OnContinue(int) {
  const int savedErrno = errno;
  ApplyProgramModes();
  gResume = 1;
  errno = savedErrno;
}

// Hands the terminal back, stops for real, and takes the terminal again on resume.
void OnSuspend(int signal) {
  const int savedErrno = errno;
  RestoreTerminalNow();
  Handle(signal, SIG_DFL, 0);
  sigset_t only{};
  sigemptyset(&only);
  sigaddset(&only, signal);
  raise(signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // the stop happens here
  Handle(signal, OnSuspend, 0);
  ApplyProgramModes();
  gResume = 1;
  errno = savedErrno;
}

// Gives the terminal back, then lets the signal do what it would have done.
void OnEnding(int signal) {
  RestoreTerminalNow();
  raise(signal);  // the handler was reset and the signal is not blocked
}

sigset_t WakeSignals() {
  sigset_t set{};
  sigemptyset(&set);
  for (int signal : {SIGINT, SIGWINCH, SIGCONT, SIGTSTP}) sigaddset(&set, signal);
  return set;
}

}  // namespace

void SendToTerminal(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void SetTerminalRestore(const TerminalRestore& modes, std::string_view restoreBytes) {
  gModes = modes;
  gRestoreLength = std::min(restoreBytes.size(), sizeof gRestoreBytes);
  std::copy_n(restoreBytes.begin(), gRestoreLength, gRestoreBytes);
}

void InstallTerminalSignals() {
  Handle(SIGINT, OnBreak, 0);  // no SA_RESTART: a wait is woken by the break
  Handle(SIGWINCH, OnResize, SA_RESTART);
  Handle(SIGCONT, OnContinue, SA_RESTART);
  Handle(SIGTSTP, OnSuspend, SA_RESTART);
  Handle(SIGPIPE, SIG_IGN, 0);
  // Every signal that ends the process gives the terminal back first: from outside (TERM,
  // HUP, QUIT with its key switched off, a timer, a limit, a user's signal) and from a crash;
  // Ctrl-C is a break and a lost reader of the terminal is no reason to end.
  const std::vector<int>& ending = EndingSignals();
  for (auto signal = ending.begin(); signal != ending.end() - kStopAndPipeSignals; ++signal) {
    Handle(*signal, OnEnding, SA_RESETHAND | SA_NODEFER);
  }
  Handle(SIGTERM, OnEnding, SA_RESETHAND | SA_NODEFER);
}

void RestoreTerminalNow() {
  SendToTerminal(std::string_view(gRestoreBytes, gRestoreLength));
  tcsetattr(STDIN_FILENO, TCSANOW, &gModes.foundInput);
  tcsetattr(STDOUT_FILENO, TCSANOW, &gModes.foundOutput);
}

void ApplyProgramModes() {
  tcsetattr(STDIN_FILENO, TCSANOW, &gModes.programInput);
}

bool TakeBreakRequest() {
  if (gBreak == 0) return false;
  gBreak = 0;
  return true;
}

bool BreakPending() {
  return gBreak != 0;
}

bool TakeResizeRequest() {
  if (gResize == 0) return false;
  gResize = 0;
  return true;
}

bool TakeResumeRequest() {
  if (gResume == 0) return false;
  gResume = 0;
  return true;
}

WakeReason WaitForInputOrSignal(int fd, int timeoutMs) {
  // Step 1: hold the waking signals back, so that one arriving between the flag test
  // and the wait is delivered inside ppoll, where it ends the wait.
  const sigset_t wake = WakeSignals();
  sigset_t previous{};
  sigprocmask(SIG_BLOCK, &wake, &previous);
  if (gBreak != 0 || gResize != 0 || gResume != 0) {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return WakeReason::Signal;
  }
  // Step 2: wait with the signals let through.
  pollfd ready{fd, POLLIN, 0};
  timespec limit{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
  const int count = ppoll(&ready, 1, timeoutMs < 0 ? nullptr : &limit, &previous);
  const int waitErrno = errno;
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  if (count > 0) return WakeReason::Ready;
  if (count < 0 && waitErrno == EINTR) return WakeReason::Signal;
  return WakeReason::Timeout;
}

}  // namespace torvanix
