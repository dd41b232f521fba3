// The timed loops: N true repetitions of one operation on the shared operand variables.
#pragma once

#include <array>

#include "fpu/float_ops.h"
#include "program/program.h"

namespace torvanix {

// Runs one operation at one precision N times; leaves LoopIndex at N + 1.
using TimedLoop = void (*)(ProgramState& vars, Integer repetitions);

// Each repetition computes the operation anew from the variables and stores its result
// straight into the result variable. The operations are inline sequences on one unit: on
// the x87, volatile instructions no optimiser may merge or hoist; on the software unit,
// calls whose reset is a barrier to the compiler, so each reads its operands afresh.
template <void (*Op)(const Single&, const Single&, Single&)>
void TimeSingleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    Op(vars.SingleA, vars.SingleB, vars.SingleResult);
  }
}

template <void (*Op)(const Single&, Single&)>
void TimeSingleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    Op(vars.SingleA, vars.SingleResult);
  }
}

template <void (*Op)(const Double&, const Double&, Double&)>
void TimeDoubleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    Op(vars.DoubleA, vars.DoubleB, vars.DoubleResult);
  }
}

template <void (*Op)(const Double&, Double&)>
void TimeDoubleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    Op(vars.DoubleA, vars.DoubleResult);
  }
}

// A benchmark's two loops on one unit.
struct UnitLoops {
  TimedLoop single;
  TimedLoop dbl;
};

// The twelve benchmarks' loops on unit U, in the order of the benchmark table. Each unit's
// are made in a file of their own (x87_loops.cc, software_loops.cc), so that a build for a
// machine that may lack an x87 compiles x87 instructions into the x87's loops alone.
template <ExtendedUnit U>
constexpr std::array<UnitLoops, 12> LoopsOf() {
  return {{
      {TimeSingleLoop<AddSingle<U>>, TimeDoubleLoop<AddDouble<U>>},
      {TimeSingleLoop<SubtractSingle<U>>, TimeDoubleLoop<SubtractDouble<U>>},
      {TimeSingleLoop<MultiplySingle<U>>, TimeDoubleLoop<MultiplyDouble<U>>},
      {TimeSingleLoop<DivideSingle<U>>, TimeDoubleLoop<DivideDouble<U>>},
      {TimeSingleLoop<SquareRootSingle<U>>, TimeDoubleLoop<SquareRootDouble<U>>},
      {TimeSingleLoop<SineSingle<U>>, TimeDoubleLoop<SineDouble<U>>},
      {TimeSingleLoop<CosineSingle<U>>, TimeDoubleLoop<CosineDouble<U>>},
      {TimeSingleLoop<TangentSingle<U>>, TimeDoubleLoop<TangentDouble<U>>},
      {TimeSingleLoop<ArctangentSingle<U>>, TimeDoubleLoop<ArctangentDouble<U>>},
      {TimeSingleLoop<ExponentialSingle<U>>, TimeDoubleLoop<ExponentialDouble<U>>},
      {TimeSingleLoop<NaturalLogSingle<U>>, TimeDoubleLoop<NaturalLogDouble<U>>},
      {TimeSingleLoop<PowerSingle<U>>, TimeDoubleLoop<PowerDouble<U>>},
  }};
}

#if TORVANIX_HAS_X87
// The loops on the x87.
const std::array<UnitLoops, 12>& X87Loops();
#endif
// The loops on the software unit.
const std::array<UnitLoops, 12>& SoftwareLoops();

}  // namespace torvanix
