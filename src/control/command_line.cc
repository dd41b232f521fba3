#include "control/command_line.h"

#include <array>
#include <bit>
#include <bitset>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bench/bench_mode.h"
#include "selftest/check_mode.h"

namespace torvanix {

namespace {

constexpr const char* kUsage =
    "usage: torvanix [--check [--instructions] [--verbose] [--json] | --bench [--json] "
    "[--repeat N] | --help | --version]";

constexpr const char* kHelp =
    "torvanix " TORVANIX_VERSION
    ": a test and benchmark of the x87 floating-point unit\n"
    "\n"
    "  torvanix                               the interactive menus on this terminal\n"
    "  torvanix --check [--verbose] [--json]  check the unit's results, one line per case\n"
    "  torvanix --check --instructions        check the instructions alone, one line each\n"
    "  torvanix --bench [--json] [--repeat N] time the 24 benchmark loops\n"
    "  torvanix --help                        this text\n"
    "  torvanix --version                     the version\n"
    "\n"
    "--check runs the seven accuracy checks (passed within 1E-15 of their reference), then\n"
    "every edge case of the operations (passed when bit for bit equal). Each line holds the\n"
    "case's name, the precision, both operands, the result and the expected result as hex\n"
    "bit patterns (- for no second operand), the result's number text and PASS or FAIL; a\n"
    "summary line ends the report. --verbose adds each accuracy check's absolute difference.\n"
    "\n"
    "The instruction probes follow (alone with --instructions): each x87 instruction the\n"
    "operations use, on fixed operands, its whole 80-bit result (sign and exponent, a colon,\n"
    "the 64-bit significand) read back. Each line holds the mnemonic, the operands, the\n"
    "result, the expected result, the verdict and what the probe is for. The verdict is\n"
    "exact, 1 ulp (one unit in the last place off, as real units give the four elementary\n"
    "primitives there; it passes) or FAIL; an instruction that traps or never finishes fails\n"
    "with the reason for its result. One summary line per instruction follows, and the\n"
    "last line counts cases and probes together. --json prints one JSON object per line.\n"
    "\n"
    "--bench runs every loop on fixed operands, Single then Double, and prints the\n"
    "operation, precision, repetitions, the result's number text and the nanoseconds per\n"
    "repetition. --json prints one JSON object per line instead. --repeat N (1 to 1000000)\n"
    "runs every loop N times and reports the minimum and the median.\n"
    "\n"
    "Exit status: 0 done or every case and probe passed, 1 a case or probe failed, 2 the\n"
    "arguments were not understood, 3 the output could not be written.\n";

enum class OptionKind { Mode, Flag, Count };

// Returns the bit of mode in a set of modes.
constexpr unsigned ModeBit(RunMode mode) {
  return 1U << static_cast<unsigned>(mode);
}

// One option of the command line; a modifier names the modes it belongs to.
struct Option {
  std::string_view text;
  OptionKind kind;
  unsigned modes;  // for a Mode, the one mode it selects; for the others, the modes they modify
  bool CommandLine::*flag = nullptr;
};

constexpr unsigned kCheck = ModeBit(RunMode::Check);
constexpr unsigned kBench = ModeBit(RunMode::Bench);

constexpr std::array kOptions = std::to_array<Option>({
    {"--check", OptionKind::Mode, kCheck},
    {"--bench", OptionKind::Mode, kBench},
    {"--help", OptionKind::Mode, ModeBit(RunMode::Help)},
    {"--version", OptionKind::Mode, ModeBit(RunMode::Version)},
    {"--verbose", OptionKind::Flag, kCheck, &CommandLine::verbose},
    {"--instructions", OptionKind::Flag, kCheck, &CommandLine::instructions},
    {"--json", OptionKind::Flag, kCheck | kBench, &CommandLine::json},
    {"--repeat", OptionKind::Count, kBench},
});

CommandLine UsageError(std::string error) {
  CommandLine line;
  line.mode = RunMode::Usage;
  line.error = std::move(error);
  return line;
}

// Returns the count in text when it is all digits and from 1 to kMaxRepeat, else 0.
int ParseRepeatCount(std::string_view text) {
  int count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return count >= 1 && count <= kMaxRepeat ? count : 0;
}

// Returns the index of the option named text in kOptions, or kOptions.size().
std::size_t FindOption(std::string_view text) {
  std::size_t index = 0;
  while (index < kOptions.size() && kOptions[index].text != text) ++index;
  return index;
}

// Returns the mode options of a set of modes, "--check or --bench".
std::string ModeNames(unsigned modes) {
  std::string names;
  for (const Option& option : kOptions) {
    if (option.kind == OptionKind::Mode && (option.modes & modes) != 0) {
      names += (names.empty() ? "" : " or ") + std::string(option.text);
    }
  }
  return names;
}

// Checks that every modifier given goes with the chosen mode.
CommandLine CheckModifiers(CommandLine line, const std::bitset<kOptions.size()>& seen) {
  for (std::size_t index = 0; index < kOptions.size(); ++index) {
    const Option& option = kOptions[index];
    if (seen[index] && option.kind != OptionKind::Mode &&
        (option.modes & ModeBit(line.mode)) == 0) {
      return UsageError(std::string(option.text) + " goes only with " + ModeNames(option.modes));
    }
  }
  return line;
}

// Sets what one option stands for. A count comes after "=" or as the next argument, and
// then at moves past it. Returns the error, or "" when the option fits.
std::string ApplyOption(CommandLine& line, const Option& option,
                        std::optional<std::string_view> joinedCount,
                        std::span<const char* const> arguments, std::size_t& at) {
  if (option.kind == OptionKind::Mode) {
    if (line.mode != RunMode::Interactive) {
      return "only one of --check, --bench, --help and --version";
    }
    line.mode = static_cast<RunMode>(std::countr_zero(option.modes));
  } else if (option.kind == OptionKind::Flag) {
    line.*option.flag = true;
  } else {
    if (!joinedCount && at + 1 == arguments.size()) {
      return "--repeat needs a count";
    }
    const std::string_view count = joinedCount ? *joinedCount : arguments[++at];
    line.repeat = ParseRepeatCount(count);
    if (line.repeat == 0) {
      return "--repeat needs a count from 1 to " + std::to_string(kMaxRepeat) + ", not '" +
             std::string(count) + "'";
    }
  }
  return "";
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  std::bitset<kOptions.size()> seen;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    // Step 1: the option's name, and a count joined to it by "=".
    const std::string_view argument = arguments[at];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const std::size_t index = FindOption(name);
    if (index == kOptions.size() || (equals != argument.npos && name != "--repeat")) {
      return UsageError("unknown argument '" + std::string(argument) + "'");
    }
    if (seen[index]) return UsageError(std::string(name) + " given twice");
    seen[index] = true;
    // Step 2: what the option sets.
    std::optional<std::string_view> joinedCount;
    if (equals != argument.npos) joinedCount = argument.substr(equals + 1);
    std::string error = ApplyOption(line, kOptions[index], joinedCount, arguments, at);
    if (!error.empty()) return UsageError(std::move(error));
  }
  // Step 3: a modifier without its mode is an error too.
  return CheckModifiers(line, seen);
}

int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const ModeMachine& machine) {
  switch (commandLine.mode) {
    case RunMode::Check:
      return RunCheckMode(out, machine.unit, machine.instructions, machine.guard,
                          {.verbose = commandLine.verbose,
                           .json = commandLine.json,
                           .instructionsOnly = commandLine.instructions});
    case RunMode::Bench:
      return RunBenchMode(out, machine.clock, {commandLine.json, commandLine.repeat});
    case RunMode::Help:
      out << kHelp;
      return 0;
    case RunMode::Version:
      out << "torvanix " TORVANIX_VERSION "\n";
      return 0;
    case RunMode::Interactive:
    case RunMode::Usage:
      break;
  }
  err << "torvanix: " << (commandLine.error.empty() ? "no mode given" : commandLine.error) << "; "
      << kUsage << "\n";
  return 2;
}

}  // namespace torvanix
