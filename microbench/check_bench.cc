// --check whole, as a suite of an emulator runs it: the accuracy checks, the edge cases and
// every instruction probe, each under the real signal guard, written to a stream that drops
// it, on the x87 and on the software unit. The goals: under 2 s natively and under 20 s in
// QEMU's user mode (`qemu-x86_64 build-bench/check_bench`), where the x87 is QEMU's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ostream>
#include <streambuf>

#include "platform/signal_guard.h"
#include "probes/instruction_probe.h"
#include "selftest/check_mode.h"

namespace torvanix {
namespace {

// A stream buffer that takes every character and keeps none.
class Discard final : public std::streambuf {
 protected:
  int overflow(int c) override { return c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void Check(benchmark::State& state, UnitKind kind) {
  Discard discard;
  std::ostream out(&discard);
  SignalGuard guard(std::chrono::seconds(60));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        RunCheckMode(out, FloatUnitOf(kind), InstructionTableOf(kind), guard, {}));
  }
  state.counters["probes"] = static_cast<double>(InstructionProbes().size());
}

BENCHMARK_CAPTURE(Check, x87, UnitKind::Hardware)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, software, UnitKind::Software)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
