// Nanoseconds per operation, as the timed loops call them, next to the bare x87 sequence
// FNINIT + FLD + op + FSTP on the same variables. An operation should cost at most a few
// percent more than its bare sequence. The addition's sequence without its FNINIT, and
// FNINIT alone, show what the reset that starts every operation costs of it.
#include <benchmark/benchmark.h>

#include "fpu/float_ops.h"

namespace torvanix {
namespace {

// The variables of a timed loop, global as in the program.
struct Variables {
  Single SingleA = 1.5F, SingleB = 2.5F, SingleResult = 0;
  Double DoubleA = 1.5, DoubleB = 2.5, DoubleResult = 0;
} vars;

// The operation on the x87 as the timed loops call it.
template <void (*Operation)(const Single&, const Single&, Single&)>
void SingleBinary(benchmark::State& state) {
  for (auto _ : state) Operation(vars.SingleA, vars.SingleB, vars.SingleResult);
}
template <void (*Operation)(const Double&, const Double&, Double&)>
void DoubleBinary(benchmark::State& state) {
  for (auto _ : state) Operation(vars.DoubleA, vars.DoubleB, vars.DoubleResult);
}
template <void (*Operation)(const Double&, Double&)>
void DoubleUnary(benchmark::State& state) {
  for (auto _ : state) Operation(vars.DoubleA, vars.DoubleResult);
}

// The operands of --bench that take a path of their own, on either unit: the arctangent of 1
// is Pi64 / 4 with no FPATAN, and 2 to the 10 reaches F2XM1 with 0, as log2 2 is 1 (which
// the software unit's FYL2X and F2XM1 find at once). The operations named without a unit
// above run on the x87 from 1.5 (and 2.5), the general path.
struct BenchOperands {
  Double one = 1, two = 2, ten = 10, result = 0;
} benchOperands;

template <ExtendedUnit U>
void ArctangentOfOne(benchmark::State& state) {
  for (auto _ : state) ArctangentDouble<U>(benchOperands.one, benchOperands.result);
}
template <ExtendedUnit U>
void PowerTwoToTheTen(benchmark::State& state) {
  for (auto _ : state) PowerDouble<U>(benchOperands.two, benchOperands.ten, benchOperands.result);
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
void BareAddSingleWithoutReset(benchmark::State& state) {
  for (auto _ : state) {
    asm volatile("flds %1\n\tfadds %2\n\tfstps %0"
                 : "=m"(vars.SingleResult)
                 : "m"(vars.SingleA), "m"(vars.SingleB)
                 : "st");
  }
}
void ResetAlone(benchmark::State& state) {
  for (auto _ : state) asm volatile("fninit" ::: "memory");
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
BENCHMARK(BareAddSingleWithoutReset);
BENCHMARK(ResetAlone);
BENCHMARK(SingleBinary<AddSingle<X87Unit>>)->Name("AddSingle");
BENCHMARK(BareMultiplyDouble);
BENCHMARK(DoubleBinary<MultiplyDouble<X87Unit>>)->Name("MultiplyDouble");
BENCHMARK(BareDivideDouble);
BENCHMARK(DoubleBinary<DivideDouble<X87Unit>>)->Name("DivideDouble");
BENCHMARK(BareSquareRootDouble);
BENCHMARK(DoubleUnary<SquareRootDouble<X87Unit>>)->Name("SquareRootDouble");
BENCHMARK(BareTangentDouble);
BENCHMARK(DoubleUnary<TangentDouble<X87Unit>>)->Name("TangentDouble");
BENCHMARK(DoubleUnary<SineDouble<X87Unit>>)->Name("SineDouble");
BENCHMARK(DoubleUnary<ExponentialDouble<X87Unit>>)->Name("ExponentialDouble");
BENCHMARK(DoubleUnary<NaturalLogDouble<X87Unit>>)->Name("NaturalLogDouble");
BENCHMARK(DoubleUnary<ArctangentDouble<X87Unit>>)->Name("ArctangentDouble");
BENCHMARK(ArctangentOfOne<X87Unit>)->Name("ArctangentOfOne");
BENCHMARK(DoubleUnary<ArctangentDouble<SoftwareUnit>>)->Name("SoftArctangentDouble");
BENCHMARK(ArctangentOfOne<SoftwareUnit>)->Name("SoftArctangentOfOne");
BENCHMARK(DoubleBinary<PowerDouble<X87Unit>>)->Name("PowerDouble");
BENCHMARK(PowerTwoToTheTen<X87Unit>)->Name("PowerTwoToTheTen");
BENCHMARK(DoubleBinary<PowerDouble<SoftwareUnit>>)->Name("SoftPowerDouble");
BENCHMARK(PowerTwoToTheTen<SoftwareUnit>)->Name("SoftPowerTwoToTheTen");

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
