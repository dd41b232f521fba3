// Nanoseconds per operation, as the timed loops call them, next to the bare x87 sequence
// FNINIT + FLD + op + FSTP on the same variables. An operation should cost at most a few
// percent more than its bare sequence.
#include <benchmark/benchmark.h>

#include "fpu/float_ops.h"

namespace torvanix {
namespace {

// The variables of a timed loop, global as in the program.
struct Variables {
  Single SingleA = 1.5F, SingleB = 2.5F, SingleResult = 0;
  Double DoubleA = 1.5, DoubleB = 2.5, DoubleResult = 0;
} vars;

// The operation as the timed loops call it.
template <Single (*Operation)(const Single&, const Single&)>
void SingleBinary(benchmark::State& state) {
  for (auto _ : state) vars.SingleResult = Operation(vars.SingleA, vars.SingleB);
}
template <Double (*Operation)(const Double&, const Double&)>
void DoubleBinary(benchmark::State& state) {
  for (auto _ : state) vars.DoubleResult = Operation(vars.DoubleA, vars.DoubleB);
}
template <Double (*Operation)(const Double&)>
void DoubleUnary(benchmark::State& state) {
  for (auto _ : state) vars.DoubleResult = Operation(vars.DoubleA);
}

// The bare sequences, written out once each.
void BareAddSingle(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fninit\n\tflds %1\n\tfadds %2\n\tfstps %0"
                 : "=m"(vars.SingleResult)
                 : "m"(vars.SingleA), "m"(vars.SingleB)
                 : "st");
  }
}
void BareMultiplyDouble(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fninit\n\tfldl %1\n\tfmull %2\n\tfstpl %0"
                 : "=m"(vars.DoubleResult)
                 : "m"(vars.DoubleA), "m"(vars.DoubleB)
                 : "st");
  }
}
void BareDivideDouble(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fninit\n\tfldl %1\n\tfdivl %2\n\tfstpl %0"
                 : "=m"(vars.DoubleResult)
                 : "m"(vars.DoubleA), "m"(vars.DoubleB)
                 : "st");
  }
}
void BareSquareRootDouble(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fninit\n\tfldl %1\n\tfsqrt\n\tfstpl %0"
                 : "=m"(vars.DoubleResult)
                 : "m"(vars.DoubleA)
                 : "st");
  }
}
// FPTAN alone, the core instruction of the three trigonometric functions.
void BareTangentDouble(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("fninit\n\tfldl %1\n\tfptan\n\tfstp %%st(0)\n\tfstpl %0"
                 : "=m"(vars.DoubleResult)
                 : "m"(vars.DoubleA)
                 : "st", "st(1)");
  }
}

BENCHMARK(BareAddSingle);
BENCHMARK(SingleBinary<AddSingle>)->Name("AddSingle");
BENCHMARK(BareMultiplyDouble);
BENCHMARK(DoubleBinary<MultiplyDouble>)->Name("MultiplyDouble");
BENCHMARK(BareDivideDouble);
BENCHMARK(DoubleBinary<DivideDouble>)->Name("DivideDouble");
BENCHMARK(BareSquareRootDouble);
BENCHMARK(DoubleUnary<SquareRootDouble>)->Name("SquareRootDouble");
BENCHMARK(BareTangentDouble);
BENCHMARK(DoubleUnary<TangentDouble>)->Name("TangentDouble");
BENCHMARK(DoubleUnary<SineDouble>)->Name("SineDouble");
BENCHMARK(DoubleUnary<ExponentialDouble>)->Name("ExponentialDouble");
BENCHMARK(DoubleUnary<NaturalLogDouble>)->Name("NaturalLogDouble");
BENCHMARK(DoubleUnary<ArctangentDouble>)->Name("ArctangentDouble");
BENCHMARK(DoubleBinary<PowerDouble>)->Name("PowerDouble");

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
