// The timed loops: N true repetitions of one operation on the shared operand variables.
#pragma once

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

}  // namespace torvanix
