// Nanoseconds per elementary primitive: the software unit's next to the x87 instruction
// (FNINIT, the loads, the instruction, the result read), each over 256 arguments of the
// range the floating-point operations pass it, taken in turn.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>

#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "x87/x87.h"

namespace torvanix {
namespace {

constexpr int kArguments = 256;

// A fixed pseudo-random sequence, the same on every run.
std::uint64_t NextBits(std::uint64_t& state) {
  state = state * 6364136223846793005ULL + 1442695040888963407ULL;
  return state ^ (state >> 29);
}

// kArguments values significand x 2^(exponent - 63) with exponents from lowest to highest,
// scaled down until they are at most limit (a significand at exponent highest).
std::array<ExtendedBits, kArguments> Arguments(int lowest, int highest, std::uint64_t limit) {
  std::array<ExtendedBits, kArguments> arguments;
  std::uint64_t state = 12345;
  for (ExtendedBits& argument : arguments) {
    const int exponent = lowest + static_cast<int>(NextBits(state) % (highest - lowest + 1));
    std::uint64_t significand = NextBits(state) | 0x8000000000000000;
    if (exponent == highest && significand > limit) significand = limit;
    argument = {significand, static_cast<std::uint16_t>(exponent + 16383)};
  }
  return arguments;
}

const auto kHalfOrLess = Arguments(-12, -2, ~std::uint64_t{0});      // F2XM1's |f| <= 1/2
const auto kPositive = Arguments(-40, 40, ~std::uint64_t{0});        // FYL2X's x
const auto kQuarterPiOrLess = Arguments(-8, -1, kPi64.significand);  // FPTAN's t
const auto kBelowOne = Arguments(-10, -1, ~std::uint64_t{0});        // FPATAN's a over 1

x87::Extended ToExtended(ExtendedBits x) {
  x87::Extended value = 0;
  std::memcpy(&value, &x, 10);
  return value;
}

void SoftTwoToXMinusOne(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(soft::TwoToXMinusOne(kHalfOrLess[i++ & 255]));
}
void X87TwoToXMinusOne(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    x87::Reset();
    benchmark::DoNotOptimize(x87::TwoToXMinusOne(ToExtended(kHalfOrLess[i++ & 255])));
  }
}
void SoftYLog2X(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(soft::YLog2X(kLnTwo64, kPositive[i++ & 255]));
}
void X87YLog2X(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    x87::Reset();
    benchmark::DoNotOptimize(x87::YLog2X(ToExtended(kLnTwo64), ToExtended(kPositive[i++ & 255])));
  }
}
void SoftPartialTangent(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(soft::PartialTangent(kQuarterPiOrLess[i++ & 255]));
}
void X87PartialTangent(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    x87::Reset();
    const TangentPair<x87::Extended> pair =
        x87::PartialTangent(ToExtended(kQuarterPiOrLess[i++ & 255]));
    benchmark::DoNotOptimize(pair.x);
    benchmark::DoNotOptimize(pair.y);
  }
}
void SoftPartialArctangent(benchmark::State& state) {
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(soft::PartialArctangent(kBelowOne[i++ & 255], kExtendedOne));
}
void X87PartialArctangent(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    x87::Reset();
    benchmark::DoNotOptimize(
        x87::PartialArctangent(ToExtended(kBelowOne[i++ & 255]), ToExtended(kExtendedOne)));
  }
}

// One argument each whose result lies within 2^-60 units of a midpoint: the careful path.
void CarefulTwoToXMinusOne(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(soft::TwoToXMinusOne({0xC536046934C36FED, 0x3F37}));
}
void CarefulYLog2X(benchmark::State& state) {
  const ExtendedBits y = {0xA0FDFC52EB59D36C, 0x3FFF}, three = {0xC000000000000000, 0x4000};
  for (auto _ : state) benchmark::DoNotOptimize(soft::YLog2X(y, three));
}
void CarefulPartialTangent(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(soft::PartialTangent({0xB89BA24891F7B2E7, 0x3FDF}));
}
void CarefulPartialArctangent(benchmark::State& state) {
  const ExtendedBits y = {0x9832020FA04D6915, 0x3F37}, x = {0xC90FDAA22168C235, 0x3FFF};
  for (auto _ : state) benchmark::DoNotOptimize(soft::PartialArctangent(y, x));
}

BENCHMARK(X87TwoToXMinusOne);
BENCHMARK(SoftTwoToXMinusOne);
BENCHMARK(X87YLog2X);
BENCHMARK(SoftYLog2X);
BENCHMARK(X87PartialTangent);
BENCHMARK(SoftPartialTangent);
BENCHMARK(X87PartialArctangent);
BENCHMARK(SoftPartialArctangent);
BENCHMARK(CarefulTwoToXMinusOne);
BENCHMARK(CarefulYLog2X);
BENCHMARK(CarefulPartialTangent);
BENCHMARK(CarefulPartialArctangent);

}  // namespace
}  // namespace torvanix

BENCHMARK_MAIN();
