#include "bench/benchmark_table.h"

#include <cassert>

namespace torvanix {

TimedLoop LoopOf(const BenchmarkDefinition& bench, [[maybe_unused]] UnitKind unit,
                 Precision precision) {
#if TORVANIX_HAS_X87
  const std::array<UnitLoops, 12>& table =
      unit == UnitKind::Hardware ? X87Loops() : SoftwareLoops();
#else
  assert(unit == UnitKind::Software);
  const std::array<UnitLoops, 12>& table = SoftwareLoops();
#endif
  const UnitLoops& loops = table[static_cast<std::size_t>(bench.operation)];
  return precision == Precision::Single ? loops.single : loops.dbl;
}

ProgramState StandardOperandVariables(const BenchmarkDefinition& bench) {
  // The operands are exact in a Single: the software unit's rounding, in integers on every
  // build, changes nothing.
  const FloatUnit& exact = SoftwareFloatUnit();
  ProgramState vars;
  vars.SingleA = exact.RoundToSingle(bench.standardFirst);
  vars.SingleB = exact.RoundToSingle(bench.standardSecond);
  vars.DoubleA = bench.standardFirst;
  vars.DoubleB = bench.standardSecond;
  return vars;
}

}  // namespace torvanix
