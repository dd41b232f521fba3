// The guarded modes' calibration loop on each unit, against the reference machine's time that
// the patience is scaled by: the "slowdown" counter is the loop's time over that figure. On
// the reference machine it stays about 1; a run there far from 1 calls for new figures in
// control/patience.cc.
#include <benchmark/benchmark.h>

#include "control/patience.h"
#include "ratio_table.h"

namespace torvanix {
namespace {

void CalibrationLoop(benchmark::State& state, UnitKind kind) {
  const InstructionTable& table = InstructionTableOf(kind);
  double seconds = 0;
  for (auto _ : state) {
    ExtendedBits sum;
    seconds += SecondsOf([&] { sum = RunCalibrationLoop(table); });
    if (sum != kCalibrationSum) state.SkipWithError("the loop gave another sum");
  }
  const double reference = static_cast<double>(ReferenceNanoseconds(kind));
  state.counters["reference_ns"] = reference;
  state.counters["slowdown"] = seconds * 1e9 / static_cast<double>(state.iterations()) / reference;
}

BENCHMARK_CAPTURE(CalibrationLoop, x87, UnitKind::Hardware)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(CalibrationLoop, software, UnitKind::Software)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
