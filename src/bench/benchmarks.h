// A timed benchmark: the action of one sub-menu item.
#pragma once

#include "bench/benchmark_table.h"
#include "program/program.h"

namespace torvanix {

// Runs one benchmark on the screen: its heading, then the Single and the Double phase, each
// reading its operands, timing its loop between two time readings and waiting for a key.
void RunBenchmark(Program& program, const BenchmarkDefinition& bench);

}  // namespace torvanix
