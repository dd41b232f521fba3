// The timed loops: N true repetitions of one operation on the shared operand variables.
#pragma once

#include "fpu/float_ops.h"
#include "program/program.h"

namespace torvanix {

// Runs one operation at one precision N times; leaves LoopIndex at N + 1.
using TimedLoop = void (*)(ProgramState& vars, Integer repetitions);

// Each repetition computes the operation anew from the variables and stores its result;
// the operations are inline x87 sequences that no optimiser may merge or hoist.
template <Single (*Op)(const Single&, const Single&)>
void TimeSingleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    vars.SingleResult = Op(vars.SingleA, vars.SingleB);
  }
}

template <Single (*Op)(const Single&)>
void TimeSingleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    vars.SingleResult = Op(vars.SingleA);
  }
}

template <Double (*Op)(const Double&, const Double&)>
void TimeDoubleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    vars.DoubleResult = Op(vars.DoubleA, vars.DoubleB);
  }
}

template <Double (*Op)(const Double&)>
void TimeDoubleLoop(ProgramState& vars, Integer repetitions) {
  for (vars.LoopIndex = 1; vars.LoopIndex <= repetitions; ++vars.LoopIndex) {
    vars.DoubleResult = Op(vars.DoubleA);
  }
}

}  // namespace torvanix
