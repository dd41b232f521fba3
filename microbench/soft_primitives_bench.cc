// Nanoseconds per elementary primitive: the software unit's next to the x87 instruction
// (FNINIT, the loads, the instruction, the result read), each over 256 arguments of the
// range the floating-point operations pass it, taken in turn. As in units_bench, both loops
// run in one benchmark, taking turns in every iteration; the counters give nanoseconds per
// call of each ("x87", "software") and their ratio, and after the run a table repeats the
// medians against the goal: each primitive at most 2 of the x87's time. The careful path's
// benchmarks, one argument each, time the software alone.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/x87_constants.h"
#include "ratio_table.h"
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

constexpr double kGoal = 2.0;

// Times the x87's calls and the software's over the arguments in turns, the order swapped
// every iteration (the benchmark's own time is the software's).
template <typename X87Call, typename SoftCall>
void RunPair(benchmark::State& state, X87Call x87Call, SoftCall softCall) {
  const auto hardware = [&] {
    for (int i = 0; i < kArguments; ++i) x87Call(i);
  };
  const auto software = [&] {
    for (int i = 0; i < kArguments; ++i) softCall(i);
  };
  double hardwareSeconds = 0;
  double softwareSeconds = 0;
  bool hardwareFirst = false;
  for (auto _ : state) {
    if (hardwareFirst) hardwareSeconds += SecondsOf(hardware);
    const double seconds = SecondsOf(software);
    if (!hardwareFirst) hardwareSeconds += SecondsOf(hardware);
    softwareSeconds += seconds;
    state.SetIterationTime(seconds);
    hardwareFirst = !hardwareFirst;
  }
  const double calls = static_cast<double>(state.iterations()) * kArguments;
  state.counters["x87"] = hardwareSeconds / calls * 1e9;
  state.counters["software"] = softwareSeconds / calls * 1e9;
  state.counters["ratio"] = softwareSeconds / hardwareSeconds;
}

void TwoToXMinusOne(benchmark::State& state) {
  RunPair(
      state,
      [](int i) {
        x87::Reset();
        benchmark::DoNotOptimize(x87::TwoToXMinusOne(ToExtended(kHalfOrLess[i])));
      },
      [](int i) { benchmark::DoNotOptimize(soft::TwoToXMinusOne(kHalfOrLess[i])); });
}
void YLog2X(benchmark::State& state) {
  RunPair(
      state,
      [](int i) {
        x87::Reset();
        benchmark::DoNotOptimize(x87::YLog2X(ToExtended(kLnTwo64), ToExtended(kPositive[i])));
      },
      [](int i) { benchmark::DoNotOptimize(soft::YLog2X(kLnTwo64, kPositive[i])); });
}
void PartialTangent(benchmark::State& state) {
  RunPair(
      state,
      [](int i) {
        x87::Reset();
        const TangentPair<x87::Extended> pair =
            x87::PartialTangent(ToExtended(kQuarterPiOrLess[i]));
        benchmark::DoNotOptimize(pair.x);
        benchmark::DoNotOptimize(pair.y);
      },
      [](int i) { benchmark::DoNotOptimize(soft::PartialTangent(kQuarterPiOrLess[i])); });
}
void PartialArctangent(benchmark::State& state) {
  RunPair(
      state,
      [](int i) {
        x87::Reset();
        benchmark::DoNotOptimize(
            x87::PartialArctangent(ToExtended(kBelowOne[i]), ToExtended(kExtendedOne)));
      },
      [](int i) { benchmark::DoNotOptimize(soft::PartialArctangent(kBelowOne[i], kExtendedOne)); });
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

// Registers the four pairs, then the careful path's benchmarks.
std::vector<LoopCase> RegisterPrimitives() {
  const std::pair<const char*, void (*)(benchmark::State&)> pairs[] = {
      {"F2XM1", TwoToXMinusOne},
      {"FYL2X", YLog2X},
      {"FPTAN", PartialTangent},
      {"FPATAN", PartialArctangent},
  };
  std::vector<LoopCase> cases;
  cases.reserve(std::size(pairs));
  for (const auto& [name, run] : pairs) {
    cases.push_back({name, name, "Extended", kGoal});
    benchmark::RegisterBenchmark(cases.back().benchmarkName.c_str(), run)->UseManualTime();
  }
  benchmark::RegisterBenchmark("CarefulTwoToXMinusOne", CarefulTwoToXMinusOne);
  benchmark::RegisterBenchmark("CarefulYLog2X", CarefulYLog2X);
  benchmark::RegisterBenchmark("CarefulPartialTangent", CarefulPartialTangent);
  benchmark::RegisterBenchmark("CarefulPartialArctangent", CarefulPartialArctangent);
  return cases;
}

}  // namespace
}  // namespace torvanix

int main(int argc, char** argv) {
  const auto summary =
      torvanix::RunWithRatioTable(argc, argv, {"x87", "software"}, torvanix::RegisterPrimitives);
  if (!summary) return 1;
  std::printf("%d of %zu primitives above their goal\n", summary->above, summary->rows);
  return 0;
}
