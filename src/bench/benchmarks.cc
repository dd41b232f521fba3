#include "bench/benchmarks.h"

#include "control/program.h"

namespace torvanix {

// Until the timed loops land, every benchmark returns to its menu at once.
void RunAdditionBenchmark(Program&) {}
void RunSubtractionBenchmark(Program&) {}
void RunMultiplicationBenchmark(Program&) {}
void RunDivisionBenchmark(Program&) {}
void RunSquareRootBenchmark(Program&) {}
void RunSineBenchmark(Program&) {}
void RunCosineBenchmark(Program&) {}
void RunTangentBenchmark(Program&) {}
void RunArctangentBenchmark(Program&) {}
void RunExponentialBenchmark(Program&) {}
void RunNaturalLogBenchmark(Program&) {}
void RunPowerBenchmark(Program&) {}

}  // namespace torvanix
