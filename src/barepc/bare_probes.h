// The probes only a bare machine can run, a group of their own after the instruction probes:
// an unmasked exception delivered through #MF with CR0.NE set and through IRQ 13 with CR0.NE
// clear (the DOS-compatible way: at the pending exception's next waiting instruction, which
// writes nothing), and the environment and state FNSTENV and FNSAVE store in their 16-bit and
// 32-bit forms, in protected mode and, briefly back in it, real mode.
#pragma once

#include <vector>

#include "barepc/interrupt_guard.h"
#include "barepc/processor.h"
#include "barepc/real_mode.h"
#include "probes/probe_report.h"

namespace torvanix::bare {

struct BareProbeResults {
  std::vector<ProbeColumns> rows;   // one a probe, as the instruction probes' lines
  std::vector<ProbeTally> tallies;  // one a group: #mf, irq13, fnstenv/pm, ...
};

// Runs the probes on the x87 (with none, every group is not supported); checkCr0 is the CR0
// the check runs with, which each probe gets back.
BareProbeResults RunBareProbes(const ProcessorFacts& processor, const X87Facts& x87,
                               std::uint32_t checkCr0, InterruptGuard& guard, RealMode& realMode);

}  // namespace torvanix::bare
