#include "probes/probe_names.h"

#include "report/report_text.h"

namespace torvanix {

std::string ProbeRowName(const InstructionProbe& probe) {
  return ProbeName(probe.instruction, probe.control) + ": " + probe.note;
}

FoundProbe FindProbe(std::span<const InstructionProbe> probes, std::string_view text) {
  const std::string wanted = LowerCase(text);
  const InstructionProbe* first = nullptr;
  std::size_t starting = 0;
  for (const InstructionProbe& probe : probes) {
    const std::string name = LowerCase(ProbeRowName(probe));
    if (name == wanted) return {&probe, ""};
    if (!wanted.empty() && name.starts_with(wanted) && starting++ == 0) first = &probe;
  }
  if (starting == 1) return {first, ""};
  const std::string quoted = QuotedText(text);
  if (starting == 0) {
    return {nullptr,
            "--probe needs the name of a probe as --check writes it before its note, "
            "such as 'fadd: +0 as a', not " +
                quoted};
  }
  return {nullptr, "--probe " + quoted + " starts the names of " + std::to_string(starting) +
                       " probes; give more of one"};
}

std::string ProbeEvalCommand(const InstructionProbe& probe) {
  return "torvanix --eval --probe " + CommandWord(ProbeRowName(probe));
}

}  // namespace torvanix
