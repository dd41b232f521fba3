#include "bench/benchmark_table.h"

namespace torvanix {

ProgramState StandardOperandVariables(const BenchmarkDefinition& bench) {
  ProgramState vars;
  vars.SingleA = static_cast<Single>(bench.standardFirst);
  vars.SingleB = static_cast<Single>(bench.standardSecond);
  vars.DoubleA = bench.standardFirst;
  vars.DoubleB = bench.standardSecond;
  return vars;
}

}  // namespace torvanix
