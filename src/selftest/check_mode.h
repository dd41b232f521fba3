// --check: the accuracy checks, the edge cases of the operations and the instruction probes
// as plain text lines or JSON lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "base/types.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"
#include "freestanding/text_sink.h"
#include "probes/instruction_table.h"
#include "probes/probe_report.h"
#include "probes/probe_runner.h"

namespace torvanix {

struct CheckOptions {
  bool verbose = false;           // the difference of each accuracy check too
  bool json = false;              // one JSON object per line instead of aligned columns
  bool instructionsOnly = false;  // the instruction probes alone, without the cases
};

// One case of the check: the case, what the unit gave, and the verdict.
struct CheckLine {
  std::string name;
  FloatCase floatCase;
  std::uint64_t result;
  bool passed;
  std::optional<Double> difference;  // accuracy checks only
  GuardedEnd end = GuardedEnd::Finished;
};

// What the check found, before it is written.
struct CheckResults {
  // The sentence that opens the report where the unit cannot even load and store an 80-bit
  // value whole, as every probe's state needs (FLD and FSTP m80).
  std::optional<std::string> unheldValue;
  std::vector<CheckLine> lines;  // the accuracy checks, then the edge cases
  std::vector<ProbeOutcome> outcomes;
  std::vector<ProbeTally> tallies;
};

// How many cases and probes passed and failed; an instruction the unit does not have counts
// neither way.
struct CheckCounts {
  std::size_t passed = 0;
  std::size_t failed = 0;
};

// Runs the seven accuracy checks and every edge case on unit (unless instructionsOnly), then
// every instruction probe on instructions, each under guard, and last the 80-bit values every
// probe's state is made of, loaded and stored on instructions.
CheckResults RunChecks(const FloatUnit& unit, const InstructionTable& instructions,
                       InstructionGuard& guard, bool instructionsOnly);

// Returns the counts of results.
CheckCounts CountChecks(const CheckResults& results);

// Writes the lines of results as text: the sentence on the 80-bit values where there is one,
// one line per case and one per probe. The summaries follow them (WriteProbeSummaries and
// WriteCheckTotal), after whatever the caller adds.
void WriteCheckLines(TextSink& out, const CheckResults& results, bool verbose);

// Writes the last summary line: "734 passed, 0 failed".
void WriteCheckTotal(TextSink& out, const CheckCounts& counts);

// Runs the check and writes one line per case and probe, one summary line per instruction
// and a last summary line of all, as text or JSON. Returns 0 when everything passed and 1
// when anything failed.
int RunCheckMode(std::ostream& out, const FloatUnit& unit, const InstructionTable& instructions,
                 InstructionGuard& guard, const CheckOptions& options);

}  // namespace torvanix
