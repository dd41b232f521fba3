// Arbitrary arguments of --eval, read as the command line reads them. A refusal is one line
// of printable text, whatever the arguments held; arguments it accepts run on the software
// unit against itself, which gives the same result on both sides: status 0, the name and
// operands on the first line as given, "identical" on the last; a probe it accepts is one
// the table holds, which the software unit passes, its name on the first line.
//
// Input: the arguments, each ended by a zero byte (the last one by the input's end): the name
// of an instruction or operation, then its operands, or --probe and a probe's name.
#include <string>
#include <string_view>
#include <vector>

#include "compare_report/eval_mode.h"
#include "control/command_line.h"
#include "fuzz/fuzz_target.h"
#include "probes/probe_names.h"
#include "support/text_lines.h"

namespace torvanix::fuzzing {
namespace {

void CheckArguments(std::string_view input) {
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start <= input.size();) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> line = {"--eval"};
  for (const std::string& argument : arguments) line.push_back(argument.c_str());
  const CommandLine read = ParseCommandLine(line);
  if (read.mode == RunMode::Usage) {
    for (const char c : read.error) Require(c >= 0x20 && c < 0x7F, "a refusal is printable");
    return;
  }
  Require(read.mode == RunMode::Eval, "the arguments of --eval are its");
  UnguardedRun guard;
  StringSink out;
  if (!read.evalProbe.empty()) {
    const FoundProbe found = FindProbe(InstructionProbes(), read.evalProbe);
    Require(found.probe != nullptr, "the line accepted a probe the table holds");
    if (found.probe->accepts == Acceptance::Trap) return;  // its trap needs a signal guard
    Require(RunProbeEvalMode(out, SoftInstructionTable(), guard, *found.probe) == 0,
            "the software unit passes every probe");
    Require(testing::Lines(out.Text()).front() == ProbeRowName(*found.probe),
            "the first line names the probe");
    return;
  }
  const std::string& name = read.evalName;
  const std::vector<std::string>& operands = read.evalOperands;
  Require(EvalError(name, operands).empty(), "the line accepted what --eval takes");
  const CompareUnits units{SoftwareFloatUnit(), SoftwareFloatUnit(), SoftInstructionTable(),
                           SoftInstructionTable()};
  Require(RunEvalMode(out, units, guard, name, operands) == 0,
          "the software unit agrees with itself");
  const std::vector<std::string> lines = testing::Lines(out.Text());
  Require(lines.size() == 4, "the operands, two results and how far apart");
  Require(lines.back() == "identical", "the same unit gives identical results");
  std::string shown;
  for (std::size_t i = 0; i < operands.size(); ++i) {
    shown += "  " + std::string(1, "ab"[i]) + " " + operands[i];
  }
  Require(lines.front().ends_with(shown), "the first line shows the operands as given");
}

}  // namespace
}  // namespace torvanix::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torvanix::fuzzing::CheckArguments(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
