// Nanoseconds per operation of the software unit, as a whole Double operation (load both
// operands, operate, round to Double), next to the program's x87 operation on the same
// variables (which pays its reset each time). Each software operation should take at most
// 0.6 of its x87 neighbour's time.
#include <benchmark/benchmark.h>

#include "fpu/float_ops.h"
#include "soft/soft_extended.h"

namespace torvanix {
namespace {

// The variables of a timed loop, global as in the program.
struct Variables {
  Double DoubleA = 0, DoubleB = 0, DoubleResult = 0;
} vars;

// The operand pairs, by the benchmark's argument: 0 the benchmark table's 1.5 and 2.5,
// whose sum, difference, product and square root of 2.25 are exact (the x87 is quickest
// when a result sets no inexact flag), 1 full 53-bit significands (pi and e), whose
// results are all inexact.
void SetOperands(const benchmark::State& state) {
  const bool full = state.range(0) != 0;
  vars.DoubleA = full ? 3.141592653589793 : 2.25;
  vars.DoubleB = full ? 2.718281828459045 : 1.5;
}

// The software operation, whole.
template <ExtendedBits (*Operation)(ExtendedBits, ExtendedBits)>
void SoftBinary(benchmark::State& state) {
  SetOperands(state);
  for (auto _ : state) {
    const ExtendedBits a = soft::LoadDouble(DoubleBits(vars.DoubleA));
    const ExtendedBits b = soft::LoadDouble(DoubleBits(vars.DoubleB));
    vars.DoubleResult = DoubleFromBits(soft::StoreDouble(Operation(a, b)));
    benchmark::ClobberMemory();
  }
}
void SoftSquareRoot(benchmark::State& state) {
  SetOperands(state);
  for (auto _ : state) {
    const ExtendedBits x = soft::LoadDouble(DoubleBits(vars.DoubleA));
    vars.DoubleResult = DoubleFromBits(soft::StoreDouble(soft::SquareRoot(x)));
    benchmark::ClobberMemory();
  }
}

// The program's operation on the unit.
template <void (*Operation)(const Double&, const Double&, Double&)>
void UnitBinary(benchmark::State& state) {
  SetOperands(state);
  for (auto _ : state) Operation(vars.DoubleA, vars.DoubleB, vars.DoubleResult);
}
void UnitSquareRoot(benchmark::State& state) {
  SetOperands(state);
  for (auto _ : state) SquareRootDouble<X87Unit>(vars.DoubleA, vars.DoubleResult);
}

BENCHMARK(UnitBinary<AddDouble<X87Unit>>)->Name("UnitAddDouble")->Arg(0)->Arg(1);
BENCHMARK(SoftBinary<soft::Add>)->Name("SoftAddDouble")->Arg(0)->Arg(1);
BENCHMARK(UnitBinary<SubtractDouble<X87Unit>>)->Name("UnitSubtractDouble")->Arg(0)->Arg(1);
BENCHMARK(SoftBinary<soft::Subtract>)->Name("SoftSubtractDouble")->Arg(0)->Arg(1);
BENCHMARK(UnitBinary<MultiplyDouble<X87Unit>>)->Name("UnitMultiplyDouble")->Arg(0)->Arg(1);
BENCHMARK(SoftBinary<soft::Multiply>)->Name("SoftMultiplyDouble")->Arg(0)->Arg(1);
BENCHMARK(UnitBinary<DivideDouble<X87Unit>>)->Name("UnitDivideDouble")->Arg(0)->Arg(1);
BENCHMARK(SoftBinary<soft::Divide>)->Name("SoftDivideDouble")->Arg(0)->Arg(1);
BENCHMARK(UnitSquareRoot)->Name("UnitSquareRootDouble")->Arg(0)->Arg(1);
BENCHMARK(SoftSquareRoot)->Name("SoftSquareRootDouble")->Arg(0)->Arg(1);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
