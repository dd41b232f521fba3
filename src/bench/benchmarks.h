// The twelve timed benchmarks, each the action of one sub-menu item.
#pragma once

namespace torvanix {

struct Program;

void RunAdditionBenchmark(Program& program);
void RunSubtractionBenchmark(Program& program);
void RunMultiplicationBenchmark(Program& program);
void RunDivisionBenchmark(Program& program);
void RunSquareRootBenchmark(Program& program);
void RunSineBenchmark(Program& program);
void RunCosineBenchmark(Program& program);
void RunTangentBenchmark(Program& program);
void RunArctangentBenchmark(Program& program);
void RunExponentialBenchmark(Program& program);
void RunNaturalLogBenchmark(Program& program);
void RunPowerBenchmark(Program& program);

}  // namespace torvanix
