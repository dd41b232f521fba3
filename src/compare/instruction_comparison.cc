#include "compare/instruction_comparison.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "operands/instruction_operands.h"
#include "operands/random_bits.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"

namespace torvanix {

namespace {

// One operand set of a block and the results of both units.
struct ComparedSet {
  ExtendedBits a;
  ExtendedBits b;
  ProbeResult tested;
  ProbeResult reference;
};

// One block of an instruction's comparison as the guarded body runs it: the operand sets
// drawn before it starts, and each set's results written beside its operands.
struct BlockRun {
  const InstructionTable* tested;
  const InstructionTable* reference;
  ComparedInstruction compared;
  std::vector<ComparedSet>* sets;
  GuardedProgress progress;
};

// Compares the operand sets of the block from the first one not yet done: the body the guard
// runs. It writes only into the sets, and counts each set once both results are in it.
void CompareSets(void* context) {
  BlockRun& run = *static_cast<BlockRun*>(context);
  std::vector<ComparedSet>& sets = *run.sets;
  for (std::size_t index = run.progress.Done(); index < sets.size(); index = run.progress.Done()) {
    ComparedSet& set = sets[index];
    const ProbeInput input{run.compared.instruction, run.compared.control, set.a, set.b};
    set.tested = ExecuteInstruction(*run.tested, input);
    set.reference = ExecuteInstruction(*run.reference, input);
    run.progress.Finish();
  }
}

// Returns the biased 80-bit exponent of a magnitude as FILD or FBLD loads it, 0 for zero.
int LoadedExponentOf(std::uint64_t magnitude) {
  return magnitude == 0 ? 0 : ExtendedFormat::kBias + std::bit_width(magnitude) - 1;
}

// Returns the magnitude of the two's complement integer of width bits in low's low bits.
std::uint64_t IntegerMagnitude(std::uint64_t low, int bits) {
  const int unused = 64 - bits;
  const std::int64_t value = static_cast<std::int64_t>(low << unused) >> unused;
  return value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// Returns the value of a packed decimal's 18 digits, its sign byte aside.
std::uint64_t PackedMagnitude(ExtendedBits packed) {
  std::uint64_t value = 0;
  for (int shift = 60; shift >= 0; shift -= 4)
    value = value * 10 + ((packed.significand >> shift) & 0xF);
  return value;
}

// Returns the biased exponent of an operand of the form, and the width of its field: a
// binary pattern's own, an integer's or a packed decimal's as the unit loads it.
int BiasedExponentOf(OperandForm form, ExtendedBits x) {
  switch (form) {
    case OperandForm::M32:
      return SingleFormat::BiasedExponentOf(x.significand);
    case OperandForm::M64:
      return DoubleFormat::BiasedExponentOf(x.significand);
    case OperandForm::Int16:
      return LoadedExponentOf(IntegerMagnitude(x.significand, 16));
    case OperandForm::Int32:
      return LoadedExponentOf(IntegerMagnitude(x.significand, 32));
    case OperandForm::Int64:
      return LoadedExponentOf(IntegerMagnitude(x.significand, 64));
    case OperandForm::Packed:
      return LoadedExponentOf(PackedMagnitude(x));
    case OperandForm::M80:
    case OperandForm::M80Reversed:
    case OperandForm::ControlWord:
      break;
  }
  return x.signExponent & ExtendedFormat::kExponentMask;
}
int ExponentBitsOf(OperandForm form) {
  return form == OperandForm::M32 ? 8 : form == OperandForm::M64 ? 11 : 15;
}

class RandomInstructions final : public RowWork {
 public:
  RandomInstructions(const InstructionTable& tested, const InstructionTable& reference,
                     ComparedInstruction compared, std::uint64_t count, std::uint64_t seed)
      : tested_(tested),
        reference_(reference),
        compared_(compared),
        shape_(ShapeOf(compared.instruction)),
        count_(count),
        seed_(seed) {}

  ComparisonRow EmptyRow() const override { return EmptyInstructionRow(compared_); }
  std::uint64_t BlockCount() const override {
    return (count_ + kInstructionBlock - 1) / kInstructionBlock;
  }
  std::uint64_t SetsBefore(std::uint64_t block) const override {
    return std::min(block * kInstructionBlock, count_);
  }

  // The operands are drawn outside the guard, so a stop cannot leave the source half moved;
  // the sets are counted only once the guard has returned.
  void CompareBlock(std::uint64_t block, InstructionGuard& guard,
                    ComparisonRow& row) const override {
    const std::uint64_t first = SetsBefore(block);
    std::vector<ComparedSet> sets(SetsBefore(block + 1) - first);
    OperandSource source(RandomStream(seed_, OperandStreamOf(compared_), block));
    for (ComparedSet& set : sets) {
      DrawOperands(compared_.instruction, compared_.control, source, set.a, set.b);
    }
    BlockRun run{&tested_, &reference_, compared_, &sets, GuardedProgress(sets.size())};
    std::size_t counted = 0;
    while (counted < sets.size()) {
      const GuardedEnd end = guard.Run(CompareSets, &run, run.progress);
      for (; counted < run.progress.Done(); ++counted) Count(row, first + counted, sets[counted]);
      if (counted == sets.size()) break;  // the body finished the block
      // The set in hand stopped: count it, reset both units and go on after it.
      tested_.Reset();
      reference_.Reset();
      CountStopped(row, first + counted, sets[counted], end);
      run.progress.PassOver();
      ++counted;
    }
  }

 private:
  // Counts one finished set, judged as a probe is with the reference's result for the
  // expected one.
  void Count(ComparisonRow& row, std::uint64_t index, const ComparedSet& set) const {
    auto& bin = row.binades.bins[row.binades.BinOf(BiasedExponentOf(shape_.operandForm, set.a))];
    if (set.tested == set.reference) {
      ++row.counts.identical;
      ++bin[BinadeCounts::kIdentical];
      return;
    }
    const CaseJudgement judgement = JudgeComparedCase(
        {compared_.instruction, compared_.control, set.a, set.b}, set.tested, set.reference);
    if (judgement.verdict == Verdict::Exact) {
      // apart only in what the maker chooses alone, a primitive's C1
      ++row.counts.identical;
      ++bin[BinadeCounts::kIdentical];
      return;
    }
    if (judgement.verdict == Verdict::MakersChoice) {
      ++row.counts.makersChoice;
    } else if (judgement.units == 0) {
      ++row.counts.flagsAlone;
    } else if (judgement.units == 1) {
      ++row.counts.oneUnit;
    } else {
      ++row.counts.further;
    }
    ++bin[judgement.units == 0   ? BinadeCounts::kFlags
          : judgement.units == 1 ? BinadeCounts::kOneUnit
                                 : BinadeCounts::kFurther];
    const bool rejected = judgement.verdict == Verdict::Failed;
    if (rejected) ++row.counts.rejected;
    row.examples.Offer(
        rejected ? ExampleGroup::Beyond : ExampleGroup::Within, judgement.units, index, [&] {
          return Example{
              FirstOperand(set), SecondOperand(set), ProbeResultText(shape_.resultForm, set.tested),
              ProbeResultText(shape_.resultForm, set.reference), VerdictText(judgement.verdict)};
        });
  }

  void CountStopped(ComparisonRow& row, std::uint64_t index, const ComparedSet& set,
                    GuardedEnd end) const {
    ++row.counts.stopped;
    ++row.binades.bins[row.binades.BinOf(BiasedExponentOf(shape_.operandForm, set.a))]
                      [BinadeCounts::kFurther];
    row.examples.Offer(ExampleGroup::Stopped, static_cast<std::uint64_t>(end), index, [&] {
      return Example{FirstOperand(set), SecondOperand(set), GuardedEndText(end), "", ""};
    });
  }

  std::string FirstOperand(const ComparedSet& set) const {
    return OperandText(shape_.operandForm, set.a);
  }
  std::string SecondOperand(const ComparedSet& set) const {
    return shape_.operandCount > 1 ? OperandText(shape_.operandForm, set.b) : "";
  }

  const InstructionTable& tested_;
  const InstructionTable& reference_;
  ComparedInstruction compared_;
  const InstructionShape& shape_;
  std::uint64_t count_;
  std::uint64_t seed_;
};

}  // namespace

CaseJudgement JudgeComparedCase(const ProbeInput& input, const ProbeResult& tested,
                                const ProbeResult& reference) {
  const Verdict verdict = JudgeResult(AcceptanceOf(input), input, tested, reference);
  ProbeResult testedValue = tested;
  testedValue.status = reference.status;  // the status letters beside each result tell the flags
  return {verdict, ResultsApart(ShapeOf(input.instruction).resultForm, testedValue, reference)};
}

ComparisonRow EmptyInstructionRow(ComparedInstruction compared) {
  ComparisonRow row;
  row.kind = RowKind::Instruction;
  row.name = ProbeName(compared.instruction, compared.control);
  row.binades.exponentBits = ExponentBitsOf(ShapeOf(compared.instruction).operandForm);
  return row;
}

std::unique_ptr<RowWork> RandomInstructionRow(const InstructionTable& tested,
                                              const InstructionTable& reference,
                                              ComparedInstruction compared, std::uint64_t count,
                                              std::uint64_t seed) {
  return std::make_unique<RandomInstructions>(tested, reference, compared, count, seed);
}

}  // namespace torvanix
