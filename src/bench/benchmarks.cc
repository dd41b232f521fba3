#include "bench/benchmarks.h"

#include "bench/benchmark_table.h"
#include "entry/input_values.h"
#include "program/keys.h"
#include "program/program.h"
#include "screen/print.h"
#include "screen/time_text.h"

namespace torvanix {

namespace {

constexpr int kTimeColumn = 15;

const char* PromptFor(Precision precision, int operandCount) {
  if (precision == Precision::Single) {
    return operandCount == 2 ? "Please enter two single precision numbers separated by a comma"
                             : "Please enter a single precision real";
  }
  return operandCount == 2 ? "Please enter two double precision reals separated by a comma"
                           : "Please enter a double precision real";
}

void PrintBlankRow(Screen& screen) {
  BeginPrint(screen);
  PrintString(screen, " ", PrintSep::EndLine);
}

// Prints a label, tabs to the time column, then reads the clock and prints its text.
void PrintTimeReading(Console& console, const char* label) {
  BeginPrint(console.screen);
  PrintString(console.screen, label, PrintSep::Join);
  PrintTab(console.screen, kTimeColumn);
  PrintString(console.screen, TimeOfDayText(console.clock), PrintSep::EndLine);
}

// Step a: a blank row, then the operands of this phase.
void ReadOperands(Program& program, const BenchmarkDefinition& bench, Precision precision) {
  ProgramState& vars = program.vars;
  PrintBlankRow(program.console.screen);
  const char* prompt = PromptFor(precision, bench.operandCount);
  if (precision == Precision::Single) {
    if (bench.operandCount == 2) {
      InputValues(program.console, prompt, {vars.SingleA, vars.SingleB});
    } else {
      InputValues(program.console, prompt, {vars.SingleA});
    }
  } else if (bench.operandCount == 2) {
    InputValues(program.console, prompt, {vars.DoubleA, vars.DoubleB});
  } else {
    InputValues(program.console, prompt, {vars.DoubleA});
  }
}

// One phase: operands, the start reading, the timed loop, the end reading, the result.
void RunPhase(Program& program, const BenchmarkDefinition& bench, Precision precision) {
  Console& console = program.console;
  ReadOperands(program, bench, precision);
  // Step b: the start reading, shown before the loop so it stands while the loop runs.
  PrintTimeReading(console, "START TIME =");
  FlushConsole(console);
  // Step c: nothing but the N repetitions runs between the readings, on the console's unit.
  const TimedLoop loop = LoopOf(bench, console.fpu.kind, precision);
  loop(program.vars,
       program.repetitionsOverride > 0 ? program.repetitionsOverride : bench.repetitions);
  // Step d: the end reading.
  PrintTimeReading(console, "END TIME =");
  // Steps e and f: the result row and the wait.
  PrintBlankRow(console.screen);
  BeginPrint(console.screen);
  PrintString(console.screen, "The result is ", PrintSep::Join);
  if (precision == Precision::Single) {
    PrintSingle(console.screen, program.vars.SingleResult, PrintSep::Join);
  } else {
    PrintDouble(console.screen, program.vars.DoubleResult, PrintSep::Join);
  }
  PrintString(console.screen, " Please hit any key to continue", PrintSep::EndLine);
  WaitAnyKey(program);
}

}  // namespace

void RunBenchmark(Program& program, const BenchmarkDefinition& bench) {
  Screen& screen = program.console.screen;
  screen.ClearScreen();
  BeginPrint(screen);
  PrintString(screen, bench.heading, PrintSep::EndLine);
  RunPhase(program, bench, Precision::Single);
  RunPhase(program, bench, Precision::Double);
}

}  // namespace torvanix
