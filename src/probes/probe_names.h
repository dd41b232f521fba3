// The names of the probe rows, by which --eval --probe finds one again: its group and its
// note ("fadd: ST(1) empty: IE SF, C1 clear, the indefinite"), and the command that replays it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "probes/instruction_probe.h"

namespace torvanix {

// Returns the name of probe: the name of its group, a colon and its note.
std::string ProbeRowName(const InstructionProbe& probe);

// The probe a text names, or why it names none.
struct FoundProbe {
  const InstructionProbe* probe = nullptr;
  std::string error;  // "" when probe is set
};

// Returns the probe of probes whose name is text, in any case, or else the one probe whose
// name starts with text; a text that names none, or more than one, says so.
FoundProbe FindProbe(std::span<const InstructionProbe> probes, std::string_view text);

// Returns the command line that replays probe: "torvanix --eval --probe 'NAME'".
std::string ProbeEvalCommand(const InstructionProbe& probe);

}  // namespace torvanix
