#include "control/command_line.h"

#include <array>
#include <bitset>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/eval_mode.h"
#include "control/option_values.h"
#include "fpu/float_cases.h"
#include "probes/probe_names.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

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
  // The value may be left out: the next argument is then an option, or there is none.
  bool valueOptional = false;
};

constexpr unsigned ModeBit(RunMode mode) {
  return 1U << static_cast<unsigned>(mode);
}

constexpr unsigned kComparisons = ModeBit(RunMode::Compare) | ModeBit(RunMode::Merge);

constexpr std::array kOptions = std::to_array<Option>({
    {"--check", OptionKind::Mode, RunMode::Check},
    {"--bench", OptionKind::Mode, RunMode::Bench},
    {"--compare", OptionKind::Mode, RunMode::Compare, nullptr, "a count", ReadCompareCount, 0,
     true},
    {"--merge", OptionKind::Mode, RunMode::Merge, nullptr, "files", ReadMergeFile, 0, true},
    {"--eval", OptionKind::Mode, RunMode::Eval, nullptr, "an instruction or operation",
     ReadEvalName, 0, true},
    {"--help", OptionKind::Mode, RunMode::Help},
    {"--version", OptionKind::Mode, RunMode::Version},
    {"--verbose", OptionKind::Flag, RunMode::Check, &CommandLine::verbose},
    {"--instructions", OptionKind::Flag, RunMode::Check, &CommandLine::instructions, nullptr,
     nullptr, ModeBit(RunMode::Compare)},
    {"--json", OptionKind::Flag, RunMode::Bench, &CommandLine::json, nullptr, nullptr,
     ModeBit(RunMode::Check) | kComparisons},
    {"--repeat", OptionKind::Value, RunMode::Bench, nullptr, "a count", ReadRepeat},
    {"--seed", OptionKind::Value, RunMode::Compare, nullptr, "a number", ReadSeed},
    {"--exhaustive", OptionKind::Value, RunMode::Compare, nullptr, "an operation", ReadExhaustive},
    {"--only", OptionKind::Value, RunMode::Compare, nullptr, "an operation or instruction",
     ReadOnly},
    {"--jobs", OptionKind::Value, RunMode::Compare, nullptr, "a count", ReadJobs},
    {"--shard", OptionKind::Value, RunMode::Compare, nullptr, "K/N", ReadShard},
    {"--svg", OptionKind::Value, RunMode::Compare, nullptr, "a file", ReadSvg,
     ModeBit(RunMode::Merge)},
    {"--probe", OptionKind::Value, RunMode::Eval, nullptr, "a probe's name", ReadEvalProbe},
    {"--patience", OptionKind::Value, RunMode::Check, nullptr, "seconds", ReadPatience,
     ModeBit(RunMode::Compare) | ModeBit(RunMode::Eval)},
    {"--unit", OptionKind::Value, RunMode::Interactive, nullptr, "hardware or software", ReadUnit,
     ModeBit(RunMode::Check) | ModeBit(RunMode::Bench) | ModeBit(RunMode::Eval)},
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
    for (RunMode mode :
         {RunMode::Check, RunMode::Bench, RunMode::Compare, RunMode::Merge, RunMode::Eval}) {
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
  const bool nextIsOption =
      at + 1 == arguments.size() || std::string_view(arguments[at + 1]).starts_with("--");
  if (!joinedValue && option.valueOptional && nextIsOption) return "";
  if (!joinedValue && at + 1 == arguments.size()) {
    return std::string(option.text) + " needs " + option.valueName;
  }
  return option.readValue(line, joinedValue ? *joinedValue : arguments[++at]);
}

// Returns true when the argument, which is no option, is one of the files of --merge (before
// or after its options, as any mode's) or the operands of --eval, and adds it there.
bool AddPositional(CommandLine& line, std::string_view argument) {
  if (line.mode == RunMode::Merge) {
    line.files.emplace_back(argument);
    return true;
  }
  if (line.mode == RunMode::Eval && !line.evalName.empty()) {
    line.evalOperands.emplace_back(argument);
    return true;
  }
  return false;
}

// Returns what is wrong with a comparison's line, or "": a count or --exhaustive, and the
// names of --exhaustive and --only those of the operations or instructions compared.
std::string CompareError(const CommandLine& line, bool seedGiven) {
  if (line.exhaustive.empty()) {
    if (line.compareCount == 0) return "--compare needs a count, or --exhaustive and an operation";
    if (line.only.empty()) return "";
    if (line.instructions && !ComparedInstructionNamed(line.only)) {
      return "--only needs an instruction of --compare --instructions, such as fadd, not '" +
             line.only + "'";
    }
    if (!line.instructions && !OperationNamed(line.only)) {
      return "--only needs an operation of --compare, such as 'square root', not '" + line.only +
             "'";
    }
    return "";
  }
  if (line.compareCount != 0) return "--exhaustive runs every operand, so --compare takes no count";
  if (line.instructions) return "--exhaustive runs an operation, and --instructions instructions";
  if (seedGiven) return "--seed fixes random operands, and --exhaustive draws none";
  if (!line.only.empty())
    return "--exhaustive runs one operation already, so --only limits nothing";
  const auto operation = OperationNamed(line.exhaustive);
  if (operation && !TakesTwoOperands(*operation)) return "";
  std::vector<std::string> names;
  for (const FloatOperation one : ComparedOperations()) {
    if (!TakesTwoOperands(one)) names.emplace_back(OperationName(one));
  }
  return "--exhaustive needs an operation of one operand (" + JoinTexts(names, "or") + "), not '" +
         line.exhaustive + "'";
}

// Returns what is wrong with --eval's line, or "": a probe alone, on the unit --unit names,
// or an instruction or operation with its operands, on both units.
std::string EvalLineError(const CommandLine& line, bool unitGiven) {
  if (!line.evalProbe.empty()) {
    if (!line.evalName.empty()) {
      return "--eval --probe runs a probe on its own operands, so --eval takes no name";
    }
    return FindProbe(InstructionProbes(), line.evalProbe).error;
  }
  if (unitGiven) return "--unit goes with --eval --probe, and --eval NAME runs both units";
  if (line.evalName.empty()) return "--eval needs an instruction or operation, or --probe";
  return EvalError(line.evalName, line.evalOperands);
}

// Returns what is wrong with a line whose options all go with its mode, or "".
std::string ModeError(const CommandLine& line, bool seedGiven, bool unitGiven) {
  if (line.mode == RunMode::Eval && (!line.evalProbe.empty() || unitGiven)) {
    return EvalLineError(line, unitGiven);
  }
  if (!kHasHardwareUnit && (line.mode == RunMode::Compare || line.mode == RunMode::Eval)) {
    return ModeText(line.mode) +
           " needs an x87 to compare the software unit with, and this build has none";
  }
  switch (line.mode) {
    case RunMode::Check:
      if (!line.verbose || !line.instructions) return "";
      return "--verbose shows the accuracy checks' differences, and --instructions runs no "
             "accuracy check";
    case RunMode::Compare:
      return CompareError(line, seedGiven);
    case RunMode::Merge:
      return line.files.empty() ? "--merge needs files" : "";
    case RunMode::Eval:
      return EvalLineError(line, false);
    default:
      return "";
  }
}

}  // namespace

CommandLine ParseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  std::bitset<kOptions.size()> seen;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    // Step 1: the option's name, and a value joined to it by "="; or one of the files or
    // operands that follow --merge and --eval.
    const std::string_view argument = arguments[at];
    if (!argument.starts_with("--") && AddPositional(line, argument)) continue;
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
  // Step 3: a modifier without its mode is an error too, and so is what the mode cannot do:
  // a comparison with no x87 to compare with, names it does not know, a difference to show
  // where no accuracy check runs.
  const CommandLine checked = CheckModifiers(line, seen);
  if (checked.mode == RunMode::Usage) return checked;
  const std::string error =
      ModeError(checked, seen[FindOption("--seed")], seen[FindOption("--unit")]);
  return error.empty() ? checked : UsageError(error);
}

}  // namespace torvanix
