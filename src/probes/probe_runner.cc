#include "probes/probe_runner.h"

#include <array>
#include <cstddef>
#include <utility>

#include "fpu/reduction_bounds.h"
#include "probes/acceptance.h"

namespace torvanix {

namespace {

using Executor = ProbeResult (*)(const InstructionTable& table, ExtendedBits a, ExtendedBits b);

// Returns a narrow pattern as a result: in the low bits of the significand.
ProbeResult Narrow(std::uint64_t bits) {
  return {{bits, 0}, {}, 0};
}
// Returns an 80-bit value as a result without flags.
ProbeResult Value(ExtendedBits value) {
  return {value, {}, 0};
}

// Returns FPREM repeated while C2 stays set, at most kMostRemainderSteps times, with the C2
// of the last step.
ProbeResult RepeatedRemainder(const InstructionTable& table, ExtendedBits a, ExtendedBits b) {
  bool incomplete = true;
  for (int step = 0; step < kMostRemainderSteps && incomplete; ++step) {
    a = table.PartialRemainder(a, b, incomplete);
  }
  return {a, {}, incomplete ? kFlagC2 : std::uint8_t{0}};
}

// Returns FCOMI's flags as a result.
ProbeResult Flags(ComparisonFlags flags) {
  return {
      {},
      {},
      static_cast<std::uint8_t>((flags.carry ? kFlagCarry : 0) | (flags.parity ? kFlagParity : 0) |
                                (flags.zero ? kFlagZero : 0))};
}

// One executor per instruction, in the enumeration's order (checked below). The short
// names keep each on a line: Table is the unit's table, Bits an 80-bit operand.
using Table = const InstructionTable&;
using Bits = ExtendedBits;
constexpr std::array<std::pair<Instruction, Executor>, 25> kExecutors = {{
    {Instruction::LoadSingle,
     [](Table t, Bits a, Bits) {
       return Value(t.LoadSingle(static_cast<std::uint32_t>(a.significand)));
     }},
    {Instruction::LoadDouble,
     [](Table t, Bits a, Bits) { return Value(t.LoadDouble(a.significand)); }},
    {Instruction::StoreSingle, [](Table t, Bits a, Bits) { return Narrow(t.StoreSingle(a)); }},
    {Instruction::StoreDouble, [](Table t, Bits a, Bits) { return Narrow(t.StoreDouble(a)); }},
    {Instruction::Add, [](Table t, Bits a, Bits b) { return Value(t.Add(a, b)); }},
    {Instruction::Subtract, [](Table t, Bits a, Bits b) { return Value(t.Subtract(a, b)); }},
    {Instruction::Multiply, [](Table t, Bits a, Bits b) { return Value(t.Multiply(a, b)); }},
    {Instruction::Divide, [](Table t, Bits a, Bits b) { return Value(t.Divide(a, b)); }},
    {Instruction::SquareRoot, [](Table t, Bits a, Bits) { return Value(t.SquareRoot(a)); }},
    {Instruction::ChangeSign, [](Table t, Bits a, Bits) { return Value(t.ChangeSign(a)); }},
    {Instruction::Absolute, [](Table t, Bits a, Bits) { return Value(t.Absolute(a)); }},
    {Instruction::PartialRemainder,
     [](Table t, Bits a, Bits b) {
       bool incomplete = false;
       const ExtendedBits value = t.PartialRemainder(a, b, incomplete);
       return ProbeResult{value, {}, incomplete ? kFlagC2 : std::uint8_t{0}};
     }},
    {Instruction::RepeatedRemainder, RepeatedRemainder},
    {Instruction::RoundToInteger, [](Table t, Bits a, Bits) { return Value(t.RoundToInteger(a)); }},
    {Instruction::Scale, [](Table t, Bits a, Bits b) { return Value(t.Scale(a, b)); }},
    {Instruction::PartialTangent,
     [](Table t, Bits a, Bits) {
       const TangentPair<ExtendedBits> pair = t.PartialTangent(a);
       return ProbeResult{pair.y, pair.x, 0};
     }},
    {Instruction::PartialArctangent,
     [](Table t, Bits a, Bits b) { return Value(t.PartialArctangent(a, b)); }},
    {Instruction::YLog2X, [](Table t, Bits a, Bits b) { return Value(t.YLog2X(a, b)); }},
    {Instruction::TwoToXMinusOne, [](Table t, Bits a, Bits) { return Value(t.TwoToXMinusOne(a)); }},
    {Instruction::LoadPi, [](Table t, Bits, Bits) { return Value(t.LoadPi()); }},
    {Instruction::LoadLog2e, [](Table t, Bits, Bits) { return Value(t.LoadLog2e()); }},
    {Instruction::LoadOne, [](Table t, Bits, Bits) { return Value(t.LoadOne()); }},
    {Instruction::LoadZero, [](Table t, Bits, Bits) { return Value(t.LoadZero()); }},
    {Instruction::Compare, [](Table t, Bits a, Bits b) { return Flags(t.Compare(a, b)); }},
    {Instruction::ResetControlWord,
     [](Table t, Bits, Bits) { return Narrow(t.ResetControlWord()); }},
}};

constexpr bool InEnumerationOrder() {
  for (std::size_t i = 0; i < kExecutors.size(); ++i) {
    if (static_cast<std::size_t>(kExecutors[i].first) != i) return false;
  }
  return true;
}
static_assert(InEnumerationOrder());

// What the guarded body needs, and where it leaves the result.
struct ProbeRun {
  const InstructionTable* table;
  const InstructionProbe* probe;
  ProbeResult result;
  GuardedProgress progress;  // one piece: the result
};

// Runs the probe of a ProbeRun and keeps its result there: the body the guard runs.
void ExecuteProbe(void* context) {
  ProbeRun& run = *static_cast<ProbeRun*>(context);
  run.result = ExecuteInstruction(*run.table, run.probe->instruction, run.probe->a, run.probe->b);
  run.progress.Finish();
}

}  // namespace

ProbeResult ExecuteInstruction(const InstructionTable& table, Instruction instruction,
                               ExtendedBits a, ExtendedBits b) {
  return kExecutors[static_cast<std::size_t>(instruction)].second(table, a, b);
}

Verdict JudgeProbe(const InstructionProbe& probe, const ProbeResult& result) {
  return JudgeResult(probe.instruction, probe.accepts, probe.a, probe.b, result, probe.expected);
}

ProbeOutcome RunProbe(const InstructionTable& table, const InstructionProbe& probe,
                      InstructionGuard& guard) {
  ProbeRun run{&table, &probe, {}, {}};
  GuardedEnd end = guard.Run(ExecuteProbe, &run, run.progress);
  if (end != GuardedEnd::Finished) {
    table.Reset();
  } else if (probe.instruction == Instruction::RepeatedRemainder && (run.result.flags & kFlagC2)) {
    end = GuardedEnd::NoAnswer;  // C2 still set after the most steps any argument needs
  }
  const Verdict verdict =
      end == GuardedEnd::Finished ? JudgeProbe(probe, run.result) : Verdict::Failed;
  return {&probe, run.result, end, verdict};
}

std::vector<ProbeOutcome> RunProbes(const InstructionTable& table,
                                    std::span<const InstructionProbe> probes,
                                    InstructionGuard& guard) {
  std::vector<ProbeOutcome> outcomes;
  outcomes.reserve(probes.size());
  for (const InstructionProbe& probe : probes) outcomes.push_back(RunProbe(table, probe, guard));
  return outcomes;
}

}  // namespace torvanix
