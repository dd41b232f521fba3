// The program's entry: a scriptable mode on standard output when the arguments name one,
// otherwise the real terminal and clock, then start-up; both on the unit --unit names.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "control/command_line.h"
#include "control/startup.h"
#include "fpu/float_unit.h"
#include "platform/curses_terminal.h"
#include "platform/interrupt_signals.h"
#include "platform/machine_facts.h"
#include "platform/monotonic_clock.h"
#include "platform/signal_guard.h"
#include "platform/system_clock.h"
#include "platform/write_error_keeper.h"

namespace {

// Returns whether standard output is a pipe or socket whose reader has gone.
bool ReaderHasGone() {
  pollfd output{STDOUT_FILENO, POLLOUT, 0};
  return poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0;
}

// Returns status once every byte of the report has reached standard output; otherwise says
// why in one line on standard error, the same line in every mode, and returns
// kWriteErrorStatus. A reader that has gone (a closed pipe) gets no message: the process
// normally ends by SIGPIPE before this, and only where SIGPIPE is ignored does the write
// fail instead.
int StatusAfterFlush(int status, std::ostream& out, const torvanix::WriteErrorKeeper& keeper) {
  out.flush();
  if (keeper.writeErrno() == 0 && out.good()) return status;
  // A stream that went bad without a refused write still lost its report.
  const int writeErrno = keeper.writeErrno() != 0 ? keeper.writeErrno() : EIO;
  if (writeErrno != EPIPE && !ReaderHasGone()) {
    std::fprintf(stderr, "torvanix: write error: %s\n", std::strerror(writeErrno));
  }
  return torvanix::kWriteErrorStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // The arguments come first: no scriptable mode opens the terminal. A process started
  // without even its own name has no arguments either.
  const std::span<const char* const> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const torvanix::CommandLine commandLine = torvanix::ParseCommandLine(arguments);
  const torvanix::FloatUnit& unit = torvanix::FloatUnitOf(commandLine.unit);
  if (commandLine.mode != torvanix::RunMode::Interactive) {
    torvanix::SystemMonotonicClock monotonicClock;
    torvanix::SignalGuard guard;
    // Only --bench and --compare write to standard error as they go: their progress line,
    // on a terminal.
    const bool errIsTerminal = isatty(STDERR_FILENO) == 1;
    const int columns = torvanix::TerminalColumns(STDERR_FILENO);
    // A comparison can run for hours, and a benchmark for minutes: Ctrl-C and SIGTERM end
    // either early with what it has done, and whatever signal ends it, its progress line is
    // wiped first.
    const std::size_t width = columns > 0 ? static_cast<std::size_t>(columns) : 80;
    std::optional<torvanix::InterruptSignals> interrupts;
    if (commandLine.mode == torvanix::RunMode::Compare ||
        commandLine.mode == torvanix::RunMode::Bench) {
      interrupts.emplace();
      if (errIsTerminal) interrupts->WipeStandardErrorOnEnd(width);
    }
    torvanix::WriteErrorKeeper keeper(*std::cout.rdbuf());
    std::ostream out(&keeper);
    int status = 0;
    try {
      status = torvanix::RunCommandLine(
          commandLine, out, std::cerr,
          {unit, guard, monotonicClock, errIsTerminal, width, interrupts ? &*interrupts : nullptr,
           torvanix::ProcessorName(), torvanix::UsableProcessors()});
    } catch (const std::bad_alloc&) {
      // Whatever the mode had in hand is lost; what it wrote stays, and one line says why.
      out.flush();
      std::fprintf(stderr, "torvanix: out of memory\n");
      return torvanix::kWriteErrorStatus;
    }
    const int flushed = StatusAfterFlush(status, out, keeper);
    // A run a signal stopped says so as a process the signal ended would: 128 + its number.
    return interrupts && interrupts->Requested() ? 128 + interrupts->SignalNumber() : flushed;
  }
  int width = 80;
  std::string error;
  // The window title names the unit the menus compute on.
  const std::string title = unit.kind == torvanix::UnitKind::Hardware
                                ? "torvanix: the x87"
                                : "torvanix: the software unit";
  auto terminal = torvanix::OpenCursesTerminal(title, width, error);
  if (!terminal) {
    std::fprintf(stderr, "torvanix: %s\n", error.c_str());
    return 1;
  }
  static torvanix::SystemClock clock;
  static torvanix::Program program(*terminal, clock, unit, width);
  torvanix::StartUp(program);
}
