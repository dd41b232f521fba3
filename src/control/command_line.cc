#include "control/command_line.h"

#include <array>
#include <bitset>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/bench_mode.h"
#include "compare/compare_mode.h"
#include "compare/instruction_comparison.h"
#include "control/patience.h"
#include "report/report_text.h"
#include "selftest/check_mode.h"

namespace torvanix {

namespace {

constexpr const char* kUsage =
    "usage: torvanix [--unit hardware|software] [--patience SECONDS] "
    "[--check [--instructions | --verbose] [--json] "
    "| --bench [--json] [--repeat N] | --compare N [--instructions] [--seed S] | --help | "
    "--version]";

constexpr const char* kHelp =
    "torvanix " TORVANIX_VERSION
    ": a test and benchmark of the x87 floating-point unit\n"
    "\n"
    "  torvanix [--unit U]                    the interactive menus on this terminal\n"
    "  torvanix --check [--verbose] [--json]  check the unit's results, one line per case\n"
    "  torvanix --check --instructions        check the unit's instructions, one line each\n"
    "  torvanix --bench [--json] [--repeat N] time the 24 benchmark loops\n"
    "  torvanix --compare N [--seed S]        the x87 against the software unit\n"
    "  torvanix --compare N --instructions    the same for each instruction, at 80 bits\n"
    "  torvanix --help                        this text\n"
    "  torvanix --version                     the version\n"
    "\n"
    "--unit hardware computes on the machine's x87, the default where there is one; --unit\n"
    "software on the software unit, in integer arithmetic alone with the same bits on every\n"
    "machine, the only unit where there is no x87. --unit goes with the menus, --check and\n"
    "--bench.\n"
    "\n"
    "--check runs the seven accuracy checks (passed within 1E-15 of their reference), then\n"
    "every edge case of the operations (passed when bit for bit equal). Each line holds the\n"
    "case's name, the precision, both operands, the result and the expected result as hex\n"
    "bit patterns (- for no second operand), the result's number text and PASS or FAIL; a\n"
    "summary line ends the report. --verbose adds each accuracy check's absolute difference\n"
    "(so it does not go with --instructions, which runs none).\n"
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
    "repetition. --json prints one JSON object per line instead. --repeat N (1 to 1000)\n"
    "runs every loop N times and reports the minimum and the median.\n"
    "\n"
    "--compare N (1 to 1000000000), where there is an x87, runs N random operand sets of\n"
    "each of the 24 operations through the x87 and the software unit and prints one line per\n"
    "operation: the results identical, one unit in the last place apart and further apart,\n"
    "and the share identical, with the first few cases further apart in full. --seed S (0 to\n"
    "18446744073709551615, default 1) fixes the operands, so a seed gives the same report.\n"
    "With --instructions it runs N random operand sets through each arithmetic instruction\n"
    "and each elementary primitive instead, compared at 80 bits; the primitives may lie one\n"
    "unit apart, every other instruction must give identical bits.\n"
    "\n"
    "--check and --compare --instructions run every case, probe and batch of operand sets\n"
    "under a guard: an instruction that traps, or gives no answer within the patience, fails\n"
    "and the run goes on. The patience is 1 second on a unit as fast as the reference\n"
    "machine; at the start the program times a loop of exact additions on each unit it runs\n"
    "and multiplies the patience by how many times slower the slowest ran it (at most\n"
    "10000), so that a unit under a simulator is not failed for being slow. --patience\n"
    "SECONDS (0.001 to 86400, with up to six decimals) sets it instead. When a run gave no\n"
    "answer, or a unit's loop could not be timed, one line on standard error gives the\n"
    "patience and where it came from.\n"
    "\n"
    "A --bench or --compare that takes more than a second shows how far it has come on\n"
    "standard error, when that is a terminal; the report on standard output stays whole.\n"
    "\n"
    "Exit status: 0 done or every case and probe passed, 1 a case or probe failed, results\n"
    "lay further apart than allowed, or the menus could not start (standard input or output\n"
    "is not a terminal, or the terminal cannot be used), 2 the arguments were not\n"
    "understood, 3 the output could not be written.\n";

enum class OptionKind { Mode, Flag, Value };

// One option of the command line; a modifier names the mode it belongs to.
struct Option {
  std::string_view text;
  OptionKind kind;
  RunMode mode;  // for a Mode, the mode it selects; for the others, the mode they modify
  bool CommandLine::*flag = nullptr;
  // An option followed by a value (joined by "=" or as the next argument), a Mode too:
  // what the value is, and what reads it into the line, returning the error or "".
  const char* valueName = nullptr;
  std::string (*readValue)(CommandLine& line, std::string_view value) = nullptr;
  unsigned alsoModifies = 0;  // a modifier's further modes, as ModeBit()s
};

constexpr unsigned ModeBit(RunMode mode) {
  return 1U << static_cast<unsigned>(mode);
}

// Returns the count in text when it is all digits and from 1 to max, else 0.
std::uint64_t ParseCount(std::string_view text, std::uint64_t max) {
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
  return count <= max ? count : 0;
}

std::string ReadRepeat(CommandLine& line, std::string_view value) {
  line.repeat = static_cast<int>(ParseCount(value, kMaxRepeat));
  if (line.repeat != 0) return "";
  return "--repeat needs a count from 1 to " + std::to_string(kMaxRepeat) + ", not '" +
         std::string(value) + "'";
}

std::string ReadCompareCount(CommandLine& line, std::string_view value) {
  line.compareCount = ParseCount(value, kMaxCompareCount);
  if (line.compareCount != 0) return "";
  return "--compare needs a count from 1 to " + std::to_string(kMaxCompareCount) + ", not '" +
         std::string(value) + "'";
}

// Returns the microseconds in text, seconds with up to six decimals after a point ("30",
// "0.25"), or -1 when text is not written so.
std::int64_t ParseMicroseconds(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == text.npos ? "" : text.substr(point + 1);
  if (whole.empty() || whole.size() > 6 || (point != text.npos && decimals.empty()) ||
      decimals.size() > 6) {
    return -1;
  }
  std::int64_t micros = 0;
  for (const std::string_view digits : {whole, decimals}) {
    for (const char digit : digits) {
      if (digit < '0' || digit > '9') return -1;
      micros = micros * 10 + (digit - '0');
    }
  }
  for (std::size_t places = decimals.size(); places < 6; ++places) micros *= 10;
  return micros;
}

std::string ReadPatience(CommandLine& line, std::string_view value) {
  const std::chrono::microseconds patience(ParseMicroseconds(value));
  if (patience >= kMinPatience && patience <= kMaxPatience) {
    line.patience = patience;
    return "";
  }
  return "--patience needs seconds from 0.001 to 86400, not '" + std::string(value) + "'";
}

// Any 64-bit seed, 0 included: all digits, without a sign.
std::string ReadSeed(CommandLine& line, std::string_view value) {
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), line.seed);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size()) return "";
  return "--seed needs a number from 0 to 18446744073709551615, not '" + std::string(value) + "'";
}

std::string ReadUnit(CommandLine& line, std::string_view value) {
  if (value == UnitName(UnitKind::Software)) {
    line.unit = UnitKind::Software;
    return "";
  }
  if (value != UnitName(UnitKind::Hardware)) {
    return "--unit needs hardware or software, not '" + std::string(value) + "'";
  }
  if (!kHasHardwareUnit) {
    return "--unit hardware needs an x87, and this build has none: software is the only unit";
  }
  line.unit = UnitKind::Hardware;
  return "";
}

constexpr std::array kOptions = std::to_array<Option>({
    {"--check", OptionKind::Mode, RunMode::Check},
    {"--bench", OptionKind::Mode, RunMode::Bench},
    {"--compare", OptionKind::Mode, RunMode::Compare, nullptr, "a count", ReadCompareCount},
    {"--help", OptionKind::Mode, RunMode::Help},
    {"--version", OptionKind::Mode, RunMode::Version},
    {"--verbose", OptionKind::Flag, RunMode::Check, &CommandLine::verbose},
    {"--instructions", OptionKind::Flag, RunMode::Check, &CommandLine::instructions, nullptr,
     nullptr, ModeBit(RunMode::Compare)},
    {"--json", OptionKind::Flag, RunMode::Bench, &CommandLine::json, nullptr, nullptr,
     ModeBit(RunMode::Check)},
    {"--repeat", OptionKind::Value, RunMode::Bench, nullptr, "a count", ReadRepeat},
    {"--seed", OptionKind::Value, RunMode::Compare, nullptr, "a number", ReadSeed},
    {"--patience", OptionKind::Value, RunMode::Check, nullptr, "seconds", ReadPatience,
     ModeBit(RunMode::Compare)},
    {"--unit", OptionKind::Value, RunMode::Interactive, nullptr, "hardware or software", ReadUnit,
     ModeBit(RunMode::Check) | ModeBit(RunMode::Bench)},
});

// The error shows every argument it quotes escaped: a control character in one reaches the
// terminal as text, not as a command to it.
CommandLine UsageError(const std::string& error) {
  CommandLine line;
  line.mode = RunMode::Usage;
  line.error = PrintableText(error);
  return line;
}

// Returns the index of the option named text in kOptions, or kOptions.size().
std::size_t FindOption(std::string_view text) {
  std::size_t index = 0;
  while (index < kOptions.size() && kOptions[index].text != text) ++index;
  return index;
}

// Returns how the errors name a mode: its option, or "the menus" for none.
std::string ModeText(RunMode mode) {
  for (const Option& option : kOptions) {
    if (option.kind == OptionKind::Mode && option.mode == mode) return std::string(option.text);
  }
  return "the menus";
}

// Returns the texts joined as "a, b and c" (or "or" for the last).
std::string JoinTexts(const std::vector<std::string>& texts, const char* last) {
  std::string joined;
  for (std::size_t index = 0; index < texts.size(); ++index) {
    if (index > 0) joined += index + 1 == texts.size() ? std::string(" ") + last + " " : ", ";
    joined += texts[index];
  }
  return joined;
}

// Returns "only one of" the modes, as the error of a second mode says it.
std::string OnlyOneModeText() {
  std::vector<std::string> modes;
  for (const Option& option : kOptions) {
    if (option.kind == OptionKind::Mode) modes.emplace_back(option.text);
  }
  return "only one of " + JoinTexts(modes, "and");
}

// Checks that every modifier given goes with the chosen mode.
CommandLine CheckModifiers(CommandLine line, const std::bitset<kOptions.size()>& seen) {
  for (std::size_t index = 0; index < kOptions.size(); ++index) {
    const Option& option = kOptions[index];
    if (!seen[index] || option.kind == OptionKind::Mode || option.mode == line.mode ||
        (option.alsoModifies & ModeBit(line.mode)) != 0) {
      continue;
    }
    std::vector<std::string> owners{ModeText(option.mode)};
    for (RunMode mode : {RunMode::Check, RunMode::Bench, RunMode::Compare}) {
      if ((option.alsoModifies & ModeBit(mode)) != 0) owners.push_back(ModeText(mode));
    }
    return UsageError(std::string(option.text) + " goes only with " + JoinTexts(owners, "or"));
  }
  return line;
}

// Sets what one option stands for. A value comes after "=" or as the next argument, and
// then at moves past it. Returns the error, or "" when the option fits.
std::string ApplyOption(CommandLine& line, const Option& option,
                        std::optional<std::string_view> joinedValue,
                        std::span<const char* const> arguments, std::size_t& at) {
  if (option.kind == OptionKind::Mode) {
    if (line.mode != RunMode::Interactive) return OnlyOneModeText();
    line.mode = option.mode;
  } else if (option.kind == OptionKind::Flag) {
    line.*option.flag = true;
  }
  if (option.readValue == nullptr) return "";
  if (!joinedValue && at + 1 == arguments.size()) {
    return std::string(option.text) + " needs " + option.valueName;
  }
  return option.readValue(line, joinedValue ? *joinedValue : arguments[++at]);
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  std::bitset<kOptions.size()> seen;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    // Step 1: the option's name, and a value joined to it by "=".
    const std::string_view argument = arguments[at];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const std::size_t index = FindOption(name);
    if (index == kOptions.size() ||
        (equals != argument.npos && kOptions[index].readValue == nullptr)) {
      return UsageError("unknown argument '" + std::string(argument) + "'");
    }
    if (seen[index]) return UsageError(std::string(name) + " given twice");
    seen[index] = true;
    // Step 2: what the option sets.
    std::optional<std::string_view> joinedValue;
    if (equals != argument.npos) joinedValue = argument.substr(equals + 1);
    std::string error = ApplyOption(line, kOptions[index], joinedValue, arguments, at);
    if (!error.empty()) return UsageError(error);
  }
  // Step 3: a modifier without its mode is an error too, and so is a comparison with no
  // x87 to compare with, or a difference to show where no accuracy check runs.
  if (line.mode == RunMode::Compare && !kHasHardwareUnit) {
    return UsageError(
        "--compare needs an x87 to compare the software unit with, and this "
        "build has none");
  }
  const CommandLine checked = CheckModifiers(line, seen);
  if (checked.mode == RunMode::Check && checked.verbose && checked.instructions) {
    return UsageError(
        "--verbose shows the accuracy checks' differences, and --instructions runs no "
        "accuracy check");
  }
  return checked;
}

int RunCommandLine(const CommandLine& commandLine, std::ostream& out, std::ostream& err,
                   const ModeMachine& machine) {
  switch (commandLine.mode) {
    case RunMode::Check: {
      PatientGuard guard(machine.guard, commandLine.patience, {machine.unit.kind}, machine.clock);
      const int status =
          RunCheckMode(out, machine.unit, InstructionTableOf(machine.unit.kind), guard,
                       {.verbose = commandLine.verbose,
                        .json = commandLine.json,
                        .instructionsOnly = commandLine.instructions});
      guard.WriteNote(err);
      return status;
    }
    case RunMode::Bench:
      return RunBenchMode(
          out, err, machine.clock,
          {commandLine.json, commandLine.repeat, machine.unit.kind, machine.errIsTerminal});
    case RunMode::Compare:
      if constexpr (kHasHardwareUnit) {
        if (commandLine.instructions) {
          PatientGuard guard(machine.guard, commandLine.patience,
                             {UnitKind::Hardware, UnitKind::Software}, machine.clock);
          const int status = RunInstructionCompareMode(out, InstructionTableOf(UnitKind::Hardware),
                                                       SoftInstructionTable(), guard,
                                                       commandLine.compareCount, commandLine.seed);
          guard.WriteNote(err);
          return status;
        }
        return RunCompareMode(out, err, FloatUnitOf(UnitKind::Hardware), SoftwareFloatUnit(),
                              machine.clock,
                              {commandLine.compareCount, commandLine.seed, machine.errIsTerminal});
      }
      break;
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
