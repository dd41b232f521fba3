// The check on a bare PC, for the floppy and the DOS program alike: the cases and the
// instruction probes on the unit the run chose, then the probes only a bare machine can run,
// their lines, the summaries (the bare machine's after the instructions') and the total.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "barepc/processor.h"
#include "barepc/real_mode.h"
#include "freestanding/text_sink.h"
#include "probes/probe_report.h"

namespace torvanix::bare {

// The machine the check runs on.
struct BareCheckMachine {
  const ProcessorFacts& processor;
  const X87Facts& x87;
  std::uint32_t checkCr0;  // the CR0 the check runs with
  RealMode& realMode;
};

struct BareCheckOptions {
  bool softwareUnit = false;      // the software unit, even where there is an x87
  bool verbose = false;           // the difference of each accuracy check too
  bool instructionsOnly = false;  // the instruction probes and the bare machine's, no cases
  std::chrono::microseconds patience{5'000'000};  // the guard's, for one instruction
};

struct BareCheckReport {
  std::vector<ProbeTally> tallies;  // the instructions', then the bare machine's groups
  std::string total;                // the last summary line, without its line end
  int status = 0;                   // 0 when everything passed, 1 otherwise
};

// Writes the lines that say what the check runs on: the processor, the x87 and the unit, and
// CR0 as found at the start (startCr0) and as the check has it.
void WriteMachineLines(TextSink& out, const BareCheckMachine& machine, std::uint32_t startCr0,
                       bool softwareUnit);

// Runs the check and writes its lines, summaries and total to out.
BareCheckReport RunBareCheck(TextSink& out, const BareCheckMachine& machine,
                             const BareCheckOptions& options);

}  // namespace torvanix::bare
