// The scriptable modes: what the arguments ask for, and running it without the screen.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "base/stop_request.h"
#include "compare/block_runner.h"
#include "fpu/float_unit.h"
#include "screen/clocks.h"

namespace torvanix {

enum class RunMode {
  Interactive,  // no arguments: the menus on the terminal
  Check,
  Bench,
  Compare,  // both units on random operands, or every Single; only where there is an x87
  Merge,    // the JSON reports of a comparison's parts joined
  Eval,     // one instruction or operation on both units (only where there is an x87), or a probe
  Help,
  Version,
  Usage,  // the arguments were not understood; error says why
};

struct CommandLine {
  RunMode mode = RunMode::Interactive;
  bool verbose = false;            // --check: the difference of each accuracy check too
  bool json = false;               // --check, --bench, --compare, --merge: JSON lines
  bool instructions = false;       // --check, --compare: the instructions, not the operations
  int repeat = 0;                  // --bench: runs of every loop; 0 when --repeat is absent
  UnitKind unit = kDefaultUnit;    // the menus, --check, --bench, --eval --probe: their unit
  std::uint64_t compareCount = 0;  // --compare: operand sets per operation; 0 with --exhaustive
  std::uint64_t seed = 1;          // --compare: --seed, or 1
  std::string exhaustive;          // --compare --exhaustive: the operation, or ""
  std::string only;                // --compare --only: the operation or instruction, or ""
  int jobs = 0;                    // --compare --jobs: threads, or 0 for every processor
  Shard shard;                     // --compare --shard
  std::string svg;                 // --compare, --merge: --svg's file, or ""
  std::vector<std::string> files;  // --merge: the JSON reports of the parts
  std::string evalName;            // --eval: the instruction or operation
  std::vector<std::string> evalOperands;
  std::string evalProbe;  // --eval --probe: the probe's name as --check writes it, or ""
  // --check, --compare --instructions, --eval: --patience, or zero for the measured one.
  std::chrono::microseconds patience{0};
  std::string error;
};

// The largest count --repeat accepts: a thousand runs of all 24 loops take half a minute on
// an x87 of today and can take hours under an emulator, and a median needs far fewer.
inline constexpr int kMaxRepeat = 1000;
// The largest count --compare accepts, hours of work already.
inline constexpr std::uint64_t kMaxCompareCount = 1000000000;
// The most threads --jobs and parts --shard accept.
inline constexpr std::uint64_t kMaxJobs = 4096;
inline constexpr std::uint64_t kMaxShards = 1000000;
// The least and the most --patience accepts: a millisecond, and a day.
inline constexpr std::chrono::microseconds kMinPatience = std::chrono::milliseconds(1);
inline constexpr std::chrono::microseconds kMaxPatience = std::chrono::hours(24);

// Returns what the arguments (the program name left out) ask for; never fails, a line it
// cannot use gives RunMode::Usage.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// The exit status of a scriptable mode whose output did not all reach standard output.
inline constexpr int kWriteErrorStatus = 3;

// What a scriptable mode runs with: the unit commandLine.unit names (for --check and
// --bench, its instructions too), the guard that keeps an instruction that traps or hangs
// from ending --check or --compare, the clock (which also times the units for the guard's
// patience), whether err is a terminal (where --bench and --compare show their progress)
// and how wide, what may stop a comparison or a benchmark, and for a comparison the
// processor its header names and the processors it runs on.
struct ModeMachine {
  const FloatUnit& unit;
  InstructionGuard& guard;
  MonotonicClock& clock;
  bool errIsTerminal = false;
  std::size_t errColumns = 80;
  const StopRequest* stop = nullptr;
  std::string processor = "unknown";
  int processors = 1;
};

// Runs a mode other than Interactive on machine, writing its report to out and a usage
// line, the progress of --bench or --compare or a note on the guard's patience to err;
// returns the exit status: 0 done or passed, 1 a check failed or a comparison found results
// further apart than allowed, 2 a usage error, kWriteErrorStatus the picture of --svg could
// not be written. Whether the report reached its reader (kWriteErrorStatus too) and whether
// a stop ended a comparison early are for the caller to check.
int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const ModeMachine& machine);

}  // namespace torvanix
