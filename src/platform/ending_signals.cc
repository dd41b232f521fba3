#include "platform/ending_signals.h"

#include <csignal>

namespace torvanix {

const std::vector<int>& EndingSignals() {
  static const std::vector<int> signals = [] {
    // From outside (a hang-up, a kill, a timer or a limit that ran out, a user's signal) and
    // from a crash.
    std::vector<int> list = {SIGHUP,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,  SIGFPE,
                             SIGSEGV,   SIGUSR1, SIGUSR2, SIGALRM, SIGSTKFLT, SIGXCPU, SIGXFSZ,
                             SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) list.push_back(number);
    for (const int number : {SIGINT, SIGTERM, SIGPIPE}) list.push_back(number);
    return list;
  }();
  return signals;
}

}  // namespace torvanix
