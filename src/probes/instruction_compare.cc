/*
 * Runs the same operand sets through two instruction tables and tallies how far apart their
 * results lie. CompareInstructions seeds a stream for each instruction and hands it to CompareOne,
 * which has the guard run CompareBatch over one stretch of sets at a time. The ComparisonRun they
 * share keeps the progress and the operands in hand, so that a run cut short can be counted and
 * resumed after the set that stopped it. WriteComparison then prints the tallies as text or JSON,
 * and both forms take their pass or fail from WithinAllowance.
 */
#include "probes/instruction_compare.h"

#include <algorithm>

#include "numtext/report_text.h"
#include "probes/compare_operands.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"

namespace torvanix {

namespace {

// The instructions that round or compute, in the order of the report.
constexpr Instruction kCompared[] = {
    Instruction::StoreSingle, Instruction::StoreDouble,      Instruction::Add,
    Instruction::Subtract,    Instruction::Multiply,         Instruction::Divide,
    Instruction::SquareRoot,  Instruction::PartialRemainder, Instruction::RoundToInteger,
    Instruction::Scale,       Instruction::PartialTangent,   Instruction::PartialArctangent,
    Instruction::YLog2X,      Instruction::TwoToXMinusOne,
};

// Operand sets per guarded run: few enough that a healthy unit never keeps the watchdog
// waiting, many enough that arming it costs nothing beside them.
constexpr int kBatch = 1024;

// One instruction's comparison as the guarded body runs it.
struct ComparisonRun {
  const InstructionTable* tested;
  const InstructionTable* reference;
  // Its state carries on across batches and stops; it is seeded once per instruction.
  OperandSource* source;
  ComparisonTally* tally;
  volatile int done;  // operand sets finished; read after a stopped run
  // Where the current batch ends, counted from the first set as done is; not a batch size.
  int batchEnd;
  ExtendedBits a;  // the set in hand
  ExtendedBits b;
};

// Puts one finished set into exactly one of three counters. An example is kept only for a
// difference the instruction is not allowed: one unit apart is counted without an example for
// fptan, a primitive, but leaves one for fadd.
void Count(ComparisonTally& tally, const ComparedCase& comparedCase) {
  const ResultForm form = ShapeOf(tally.instruction).resultForm;
  const std::uint64_t apart = ResultsApart(form, comparedCase.tested, comparedCase.reference);
  if (apart == 0) {
    ++tally.identical;
    return;
  }
  if (apart == 1) {
    ++tally.oneUnit;
  } else {
    ++tally.further;
  }
  const bool allowed = apart == 1 && ShapeOf(tally.instruction).primitive;
  if (!allowed && tally.examples.size() < kComparedExamples) {
    tally.examples.push_back(comparedCase);
  }
}

// The body the guard runs, with its state behind the untyped context. done moves on only after the
// set is counted, so when an instruction stops the run, done still stands at that set and
// CompareOne can account for it.
void CompareBatch(void* context) {
  ComparisonRun& run = *static_cast<ComparisonRun*>(context);
  const Instruction instruction = run.tally->instruction;
  while (run.done < run.batchEnd) {
    // Drawn into the run and not into locals, so that CompareOne can still read the operands when
    // the instruction does not come back.
    DrawOperands(instruction, *run.source, run.a, run.b);
    ComparedCase comparedCase{run.a, run.b, {}, {}};
    comparedCase.tested = ExecuteInstruction(*run.tested, instruction, run.a, run.b);
    comparedCase.reference = ExecuteInstruction(*run.reference, instruction, run.a, run.b);
    Count(*run.tally, comparedCase);
    run.done = run.done + 1;
  }
}

// Repeats guarded batches until count sets are done. With count 2500 the batches end at 1024, 2048
// and 2500; if the set at done = 100 stops, done becomes 101 and the next batch ends at 1125. A
// count of 0 runs nothing and returns an empty tally.
ComparisonTally CompareOne(Instruction instruction, const InstructionTable& tested,
                           const InstructionTable& reference, int count, std::uint64_t seed,
                           InstructionGuard& guard) {
  ComparisonTally tally;
  tally.instruction = instruction;
  OperandSource source(seed);
  ComparisonRun run{&tested, &reference, &source, &tally, 0, 0, {}, {}};
  while (run.done < count) {
    run.batchEnd = std::min(count, run.done + kBatch);
    const GuardedEnd end = guard.Run(CompareBatch, &run);
    if (end == GuardedEnd::Finished) continue;
    // The set in hand stopped: count it, reset both units and go on after it.
    tested.Reset();
    reference.Reset();
    ++tally.stopped;
    if (tally.examples.size() < kComparedExamples) {
      // Both results stay empty, as there may be none; end records why, and WriteExample prints
      // that in their place.
      tally.examples.push_back({run.a, run.b, {}, {}, end});
    }
    // Without this step the stopped set's place would be filled again and more than count sets
    // would be tallied.
    run.done = run.done + 1;
  }
  return tally;
}

std::string OperandsText(Instruction instruction, const ComparedCase& comparedCase) {
  const InstructionShape& shape = ShapeOf(instruction);
  std::string text = OperandText(shape.operandForm, comparedCase.a);
  if (shape.operandCount > 1) text += "  " + OperandText(shape.operandForm, comparedCase.b);
  return text;
}

void WriteTallyLine(std::ostream& out, const ComparisonTally& tally, std::size_t width) {
  const InstructionShape& shape = ShapeOf(tally.instruction);
  const std::int64_t total = tally.identical + tally.oneUnit + tally.further + tally.stopped;
  out << PadRight(shape.mnemonic, width) << "  " << total << " operand sets: " << tally.identical
      << " identical, " << tally.oneUnit << " one unit apart, " << tally.further
      << " further apart";
  if (tally.stopped > 0) out << ", " << tally.stopped << " stopped";
  out << (WithinAllowance(tally) ? "" : "  FAIL") << '\n';
}

void WriteExample(std::ostream& out, const ComparisonTally& tally, const ComparedCase& example,
                  const InstructionTable& tested, const InstructionTable& reference) {
  const ResultForm form = ShapeOf(tally.instruction).resultForm;
  out << "  " << ShapeOf(tally.instruction).mnemonic << "  "
      << OperandsText(tally.instruction, example) << "  " << tested.name << " ";
  if (example.end != GuardedEnd::Finished) {
    out << GuardedEndText(example.end) << '\n';
    return;
  }
  out << ProbeResultText(form, example.tested) << "  " << reference.name << " "
      << ProbeResultText(form, example.reference) << '\n';
}

// Writes one object on a line of its own, so the output can be read line by line. Examples appear
// in the text form only.
void WriteJson(std::ostream& out, const ComparisonTally& tally) {
  out << "{\"instruction\":" << JsonString(ShapeOf(tally.instruction).mnemonic)
      << ",\"identical\":" << tally.identical << ",\"one_unit\":" << tally.oneUnit
      << ",\"further\":" << tally.further << ",\"stopped\":" << tally.stopped
      << ",\"within_allowance\":" << (WithinAllowance(tally) ? "true" : "false") << "}\n";
}

}  // namespace

// Five results one unit apart pass for f2xm1, a primitive, and fail for fsqrt; a single stopped or
// further set fails either. A tally with no sets passes.
bool WithinAllowance(const ComparisonTally& tally) {
  const bool oneUnitAllowed = ShapeOf(tally.instruction).primitive;
  return tally.further == 0 && tally.stopped == 0 && (oneUnitAllowed || tally.oneUnit == 0);
}

// The tallies come back in kCompared's order. An instruction's seed depends on its position there,
// so inserting an entry gives those after it other operands for the same seed. The addition wraps
// modulo 2^64, which is well defined for unsigned integers.
std::vector<ComparisonTally> CompareInstructions(const InstructionTable& tested,
                                                 const InstructionTable& reference, int count,
                                                 std::uint64_t seed, InstructionGuard& guard) {
  std::vector<ComparisonTally> tallies;
  std::uint64_t instructionSeed = seed;
  for (const Instruction instruction : kCompared) {
    // Each instruction draws from a stream of its own, whatever comes before it.
    instructionSeed += 0x9E3779B97F4A7C15;  // 2^64 / golden ratio, Weyl sequence step
    tallies.push_back(CompareOne(instruction, tested, reference, count, instructionSeed, guard));
  }
  return tallies;
}

void WriteComparison(std::ostream& out, const std::vector<ComparisonTally>& tallies,
                     const InstructionTable& tested, const InstructionTable& reference, bool json) {
  const auto within = std::count_if(tallies.begin(), tallies.end(), WithinAllowance);
  if (json) {
    for (const ComparisonTally& tally : tallies) WriteJson(out, tally);
    out << "{\"instructions\":" << tallies.size() << ",\"within_allowance\":" << within << "}\n";
    return;
  }
  // A first pass finds the longest mnemonic so that the counts line up: beside "fstp m32", 8
  // characters, "fadd" is padded to 8 as well.
  std::size_t width = 0;
  for (const ComparisonTally& tally : tallies) {
    width = std::max(width, std::string(ShapeOf(tally.instruction).mnemonic).size());
  }
  for (const ComparisonTally& tally : tallies) {
    WriteTallyLine(out, tally, width);
    for (const ComparedCase& example : tally.examples) {
      WriteExample(out, tally, example, tested, reference);
    }
  }
  out << tested.name << " against " << reference.name << ": " << within << " of " << tallies.size()
      << " instructions within what real units give\n";
}

}  // namespace torvanix
