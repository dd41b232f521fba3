#include "bench/benchmark_table.h"

#include <cassert>

namespace torvanix {

TimedLoop LoopOf(const BenchmarkDefinition& bench, UnitKind unit, Precision precision) {
  const UnitLoops& loops = unit == UnitKind::Hardware ? bench.hardware : bench.software;
  const TimedLoop loop = precision == Precision::Single ? loops.single : loops.dbl;
  assert(loop != nullptr);
  return loop;
}

ProgramState StandardOperandVariables(const BenchmarkDefinition& bench) {
  ProgramState vars;
  vars.SingleA = static_cast<Single>(bench.standardFirst);
  vars.SingleB = static_cast<Single>(bench.standardSecond);
  vars.DoubleA = bench.standardFirst;
  vars.DoubleB = bench.standardSecond;
  return vars;
}

}  // namespace torvanix
