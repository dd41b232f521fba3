// The scriptable runs on a PC with no operating system, for whichever front end started the
// bare program (the boot floppy, a Multiboot loader, the DOS program's stub): the check, the
// cases and the instruction probes on the unit the run chose and then the probes only a bare
// machine can run; and the benchmarks' loops as --bench times them. Each writes its report's
// lines to a sink; the front end heads and ends it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "barepc/bare_probes.h"
#include "barepc/processor.h"
#include "barepc/real_mode.h"
#include "freestanding/text_sink.h"
#include "probes/probe_report.h"
#include "selftest/check_mode.h"

namespace torvanix::bare {

// The machine a run runs on.
struct BareMachine {
  const ProcessorFacts& processor;
  const X87Facts& x87;
  std::uint32_t checkCr0;  // the CR0 the run has
  RealMode& realMode;
};

// Writes the lines that say what a run runs on: the processor, the x87 and the unit, and CR0
// as found at the start (startCr0) and as the run (named run: "check") has it.
void WriteMachineLines(TextSink& out, const BareMachine& machine, std::uint32_t startCr0,
                       bool softwareUnit, const char* run);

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

// What a check found: the check's results, the bare machine's probes and both counted.
struct BareCheckRun {
  CheckResults results;
  BareProbeResults bare;
  bool verbose = false;
  CheckCounts counts;
};

// Runs the check and the bare machine's probes, and writes nothing.
BareCheckRun RunBareCheckOnly(const BareMachine& machine, const BareCheckOptions& options);

// Writes a check's lines, summaries (the bare machine's after the instructions') and total.
void WriteBareCheck(TextSink& out, const BareCheckRun& run);

// The summary screen's view of a check: its groups' tallies, total line and status.
BareCheckReport SummaryOf(const BareCheckRun& run);

// Runs the check and writes its lines, summaries (the bare machine's after the instructions')
// and total to out.
BareCheckReport RunBareCheck(TextSink& out, const BareMachine& machine,
                             const BareCheckOptions& options);

// Runs every benchmark loop on the software unit or the x87, once or, where repeat is above 0,
// repeat times, as --bench --repeat does, and writes the clock they are timed by (the
// time-stamp counter where CPUID has it, the PIT's counter otherwise) and one line per loop to
// out, as --bench writes them.
void RunBareBenchmarks(TextSink& out, const ProcessorFacts& processor, bool softwareUnit,
                       int repeat);

}  // namespace torvanix::bare
