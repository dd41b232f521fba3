#include "compare/instruction_comparison.h"

#include <algorithm>
#include <string>

#include "compare/instruction_operands.h"
#include "probes/acceptance.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// An instruction the comparison draws operands for, under one control word.
struct Compared {
  Instruction instruction;
  std::uint16_t control = ControlWord::kReset;
};

// The control words besides the reset one.
constexpr std::uint16_t kPrecision24 = ControlWord::kReset & ~ControlWord::kPrecisionField;
constexpr std::uint16_t kPrecision53 = kPrecision24 | ControlWord::kPrecision53;
constexpr std::uint16_t kRoundUp = ControlWord::kReset | ControlWord::kRoundUp;
constexpr std::uint16_t kRoundDown = ControlWord::kReset | ControlWord::kRoundDown;
constexpr std::uint16_t kRoundTowardZero = ControlWord::kReset | ControlWord::kRoundTowardZero;

// The instructions that round or compute, in the order of the report: at the reset control
// word, then those the precision and rounding controls reach under each of them.
using I = Instruction;
// clang-format off
constexpr Compared kCompared[] = {
    {I::StoreSingle},
    {I::StoreDouble},
    {I::Add},
    {I::Subtract},
    {I::Multiply},
    {I::Divide},
    {I::SquareRoot},
    {I::PartialRemainder},
    {I::RoundToInteger},
    {I::Scale},
    {I::PartialTangent},
    {I::PartialArctangent},
    {I::YLog2X},
    {I::TwoToXMinusOne},
    {I::Sine},
    {I::Cosine},
    {I::SineCosine},
    {I::YLog2XPlusOne},
    {I::PartialRemainderNearest},
    {I::Extract},
    {I::StoreInteger16Pop},
    {I::StoreInteger32Pop},
    {I::StoreInteger64Pop},
    {I::StoreTruncated64},
    {I::LoadPackedDecimal},
    {I::StorePackedDecimal},
    {I::CompareStatus},
    {I::CompareQuietFlags},
    {I::Examine},
    {I::Add, kPrecision24},
    {I::Subtract, kPrecision24},
    {I::Multiply, kPrecision24},
    {I::Divide, kPrecision24},
    {I::SquareRoot, kPrecision24},
    {I::Add, kPrecision53},
    {I::Subtract, kPrecision53},
    {I::Multiply, kPrecision53},
    {I::Divide, kPrecision53},
    {I::SquareRoot, kPrecision53},
    {I::Add, kRoundUp},
    {I::Multiply, kRoundUp},
    {I::Divide, kRoundUp},
    {I::SquareRoot, kRoundUp},
    {I::RoundToInteger, kRoundUp},
    {I::StoreInteger32Pop, kRoundUp},
    {I::StoreSingle, kRoundUp},
    {I::StoreDouble, kRoundUp},
    {I::Add, kRoundDown},
    {I::Multiply, kRoundDown},
    {I::Divide, kRoundDown},
    {I::SquareRoot, kRoundDown},
    {I::RoundToInteger, kRoundDown},
    {I::StoreInteger32Pop, kRoundDown},
    {I::StoreSingle, kRoundDown},
    {I::StoreDouble, kRoundDown},
    {I::Add, kRoundTowardZero},
    {I::Multiply, kRoundTowardZero},
    {I::Divide, kRoundTowardZero},
    {I::SquareRoot, kRoundTowardZero},
    {I::RoundToInteger, kRoundTowardZero},
    {I::StoreInteger32Pop, kRoundTowardZero},
    {I::StoreSingle, kRoundTowardZero},
    {I::StoreDouble, kRoundTowardZero},
};
// clang-format on

// Operand sets per guarded run: few enough that a healthy unit never keeps the watchdog
// waiting, many enough that arming it costs nothing beside them.
constexpr std::uint64_t kBatch = 1024;

// One batch of an instruction's comparison as the guarded body runs it: the operand sets
// drawn before it starts, and each set's results written beside its operands.
struct ComparisonRun {
  const InstructionTable* tested;
  const InstructionTable* reference;
  Compared compared;
  ComparedCase* sets;  // kBatch of them, set aside before the first run
  std::size_t size;    // the sets of this batch
  GuardedProgress progress;
};

// Counts one operand set in tally, judged as a probe is with the reference's result for
// the expected one, and keeps it among the examples when it lies beyond the allowance and
// there is room.
void Count(ComparisonTally& tally, const ComparedCase& comparedCase) {
  if (comparedCase.tested == comparedCase.reference) {
    ++tally.identical;
    return;
  }
  const ProbeInput input{tally.instruction, tally.control, comparedCase.a, comparedCase.b};
  const Verdict verdict =
      JudgeResult(AcceptanceOf(input), input, comparedCase.tested, comparedCase.reference);
  const ResultForm form = ShapeOf(tally.instruction).resultForm;
  if (verdict == Verdict::Exact) {
    ++tally.identical;  // apart only in what the maker chooses alone, a primitive's C1
  } else if (verdict == Verdict::MakersChoice) {
    ++tally.makersChoice;
  } else if (verdict == Verdict::OneUnit ||
             ResultsApart(form, comparedCase.tested, comparedCase.reference) == 1) {
    ++tally.oneUnit;
  } else {
    ++tally.further;
  }
  if (verdict != Verdict::Failed) return;
  ++tally.rejected;
  if (tally.examples.size() < kComparedExamples) tally.examples.push_back(comparedCase);
}

// Compares the operand sets of the batch from the first one not yet done: the body the guard
// runs. It writes only into the sets, and counts each set once both results are in it.
void CompareBatch(void* context) {
  ComparisonRun& run = *static_cast<ComparisonRun*>(context);
  for (std::size_t index = run.progress.Done(); index < run.size; index = run.progress.Done()) {
    ComparedCase& set = run.sets[index];
    const ProbeInput input{run.compared.instruction, run.compared.control, set.a, set.b};
    set.tested = ExecuteInstruction(*run.tested, input);
    set.reference = ExecuteInstruction(*run.reference, input);
    run.progress.Finish();
  }
}

// Compares one batch of run under guard until every set is done, and counts it in tally:
// the finished sets by their results, a set that stopped as stopped, the units reset after
// it. Examples are kept only here, with the guard returned.
void CompareBatchGoingPastStops(ComparisonRun& run, InstructionGuard& guard,
                                ComparisonTally& tally) {
  run.progress = GuardedProgress(run.size);
  std::size_t counted = 0;
  while (counted < run.size) {
    const GuardedEnd end = guard.Run(CompareBatch, &run, run.progress);
    for (; counted < run.progress.Done(); ++counted) Count(tally, run.sets[counted]);
    if (counted == run.size) break;  // the body finished the batch
    // The set in hand stopped: count it, reset both units and go on after it.
    run.tested->Reset();
    run.reference->Reset();
    ++tally.stopped;
    if (tally.examples.size() < kComparedExamples) {
      const ComparedCase& set = run.sets[counted];
      tally.examples.push_back({set.a, set.b, {}, {}, end});
    }
    run.progress.PassOver();
    ++counted;
  }
}

// Returns the tally of count operand sets of one instruction, drawn from its own stream of
// the run's seed, going past any that stop.
ComparisonTally CompareOne(Compared compared, std::uint64_t stream, const InstructionTable& tested,
                           const InstructionTable& reference, std::uint64_t count,
                           std::uint64_t seed, InstructionGuard& guard) {
  ComparisonTally tally;
  tally.instruction = compared.instruction;
  tally.control = compared.control;
  OperandSource source(RandomStream(seed, stream));
  std::vector<ComparedCase> sets(kBatch);
  ComparisonRun run{&tested, &reference, compared, sets.data(), 0, {}};
  for (std::uint64_t done = 0; done < count; done += run.size) {
    // The operands are drawn outside the guard, so a stop cannot leave the source half moved.
    run.size = static_cast<std::size_t>(std::min<std::uint64_t>(count - done, kBatch));
    for (std::size_t index = 0; index < run.size; ++index) {
      DrawOperands(compared.instruction, compared.control, source, sets[index].a, sets[index].b);
    }
    CompareBatchGoingPastStops(run, guard, tally);
  }
  return tally;
}

constexpr std::size_t kMnemonicWidth = 17;  // "fistp m32/rc-chop"
constexpr std::size_t kCountWidth = 10;

// Writes the names of the columns.
void WriteHeader(std::ostream& out) {
  out << PadRight("instruction", kMnemonicWidth);
  for (const char* column : {"identical", "one unit", "maker's", "further", "stopped"}) {
    out << "  " << PadLeft(column, kCountWidth);
  }
  out << "  identical\n";
}

// Writes the counts of one instruction, the share identical and FAIL beyond the allowance.
void WriteTallyLine(std::ostream& out, const ComparisonTally& tally) {
  const std::uint64_t total =
      tally.identical + tally.oneUnit + tally.makersChoice + tally.further + tally.stopped;
  out << PadRight(ProbeName(tally.instruction, tally.control), kMnemonicWidth);
  for (const std::uint64_t count :
       {tally.identical, tally.oneUnit, tally.makersChoice, tally.further, tally.stopped}) {
    out << "  " << PadLeft(std::to_string(count), kCountWidth);
  }
  out << "  " << PadLeft(ShareText(tally.identical, total), 8) << " %"
      << (WithinAllowance(tally) ? "" : "  FAIL") << '\n';
}

// Writes one case beyond the allowance: its operands, then both results or why there is none.
void WriteExample(std::ostream& out, const ComparisonTally& tally, const ComparedCase& example,
                  const InstructionTable& tested, const InstructionTable& reference) {
  const InstructionShape& shape = ShapeOf(tally.instruction);
  out << "    a " << OperandText(shape.operandForm, example.a) << "  b "
      << (shape.operandCount > 1 ? OperandText(shape.operandForm, example.b) : "-") << "  "
      << tested.name << " ";
  if (example.end != GuardedEnd::Finished) {
    out << GuardedEndText(example.end) << '\n';
    return;
  }
  out << ProbeResultText(shape.resultForm, example.tested) << "  " << reference.name << " "
      << ProbeResultText(shape.resultForm, example.reference) << '\n';
}

}  // namespace

bool WithinAllowance(const ComparisonTally& tally) {
  return tally.rejected == 0 && tally.stopped == 0;
}

std::vector<ComparisonTally> CompareInstructions(const InstructionTable& tested,
                                                 const InstructionTable& reference,
                                                 std::uint64_t count, std::uint64_t seed,
                                                 InstructionGuard& guard) {
  std::vector<ComparisonTally> tallies;
  // Each row draws from its own stream: the reset rows from their instruction's, as before
  // the control words came, the others after them.
  std::uint64_t stream = kInstructionCount;
  for (const Compared& compared : kCompared) {
    const bool reset = compared.control == ControlWord::kReset;
    const std::uint64_t own = reset ? static_cast<std::uint64_t>(compared.instruction) : stream++;
    tallies.push_back(CompareOne(compared, own, tested, reference, count, seed, guard));
  }
  return tallies;
}

void WriteComparison(std::ostream& out, const std::vector<ComparisonTally>& tallies,
                     const InstructionTable& tested, const InstructionTable& reference) {
  WriteHeader(out);
  for (const ComparisonTally& tally : tallies) {
    WriteTallyLine(out, tally);
    for (const ComparedCase& example : tally.examples) {
      WriteExample(out, tally, example, tested, reference);
    }
  }
  const auto within = std::count_if(tallies.begin(), tallies.end(), WithinAllowance);
  out << tested.name << " against " << reference.name << ": " << within << " of " << tallies.size()
      << " instructions within what real units give\n";
}

int RunInstructionCompareMode(std::ostream& out, const InstructionTable& tested,
                              const InstructionTable& reference, InstructionGuard& guard,
                              std::uint64_t count, std::uint64_t seed) {
  const std::vector<ComparisonTally> tallies =
      CompareInstructions(tested, reference, count, seed, guard);
  out << "the " << tested.name << " against the " << reference.name << " unit, instruction by "
      << "instruction: " << count << " random operand sets each, seed " << seed << '\n';
  WriteComparison(out, tallies, tested, reference);
  return std::all_of(tallies.begin(), tallies.end(), WithinAllowance) ? 0 : 1;
}

}  // namespace torvanix
