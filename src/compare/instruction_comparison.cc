#include "compare/instruction_comparison.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/instruction_guard.h"
#include "compare/instruction_operands.h"
#include "compare/random_bits.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"

namespace torvanix {

namespace {

constexpr Instruction kCompared[] = {
    Instruction::StoreSingle, Instruction::StoreDouble,      Instruction::Add,
    Instruction::Subtract,    Instruction::Multiply,         Instruction::Divide,
    Instruction::SquareRoot,  Instruction::PartialRemainder, Instruction::RoundToInteger,
    Instruction::Scale,       Instruction::PartialTangent,   Instruction::PartialArctangent,
    Instruction::YLog2X,      Instruction::TwoToXMinusOne,
};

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
  Instruction instruction;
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
    set.tested = ExecuteInstruction(*run.tested, run.instruction, set.a, set.b);
    set.reference = ExecuteInstruction(*run.reference, run.instruction, set.a, set.b);
    run.progress.Finish();
  }
}

// Returns the biased exponent of an operand of the form, and the width of its field.
int BiasedExponentOf(OperandForm form, ExtendedBits x) {
  switch (form) {
    case OperandForm::M32:
      return static_cast<int>((x.significand >> 23) & 0xFF);
    case OperandForm::M64:
      return static_cast<int>((x.significand >> 52) & 0x7FF);
    case OperandForm::M80:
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
                     Instruction instruction, std::uint64_t count, std::uint64_t seed)
      : tested_(tested),
        reference_(reference),
        instruction_(instruction),
        shape_(ShapeOf(instruction)),
        count_(count),
        seed_(seed) {}

  ComparisonRow EmptyRow() const override {
    ComparisonRow row;
    row.kind = RowKind::Instruction;
    row.name = shape_.mnemonic;
    row.binades.exponentBits = ExponentBitsOf(shape_.operandForm);
    return row;
  }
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
    OperandSource source(RandomStream(seed_, static_cast<std::uint64_t>(instruction_), block));
    for (ComparedSet& set : sets) DrawOperands(instruction_, source, set.a, set.b);
    BlockRun run{&tested_, &reference_, instruction_, &sets, GuardedProgress(sets.size())};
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
    const CaseJudgement judgement =
        JudgeComparedCase(instruction_, set.a, set.b, set.tested, set.reference);
    if (judgement.verdict == Verdict::MakersChoice) {
      ++row.counts.makersChoice;
    } else if (judgement.units == 1) {
      ++row.counts.oneUnit;
    } else {
      ++row.counts.further;
    }
    ++bin[judgement.units == 1 ? BinadeCounts::kOneUnit : BinadeCounts::kFurther];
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
  Instruction instruction_;
  const InstructionShape& shape_;
  std::uint64_t count_;
  std::uint64_t seed_;
};

}  // namespace

std::span<const Instruction> ComparedInstructions() {
  return kCompared;
}

std::optional<Instruction> ComparedInstructionNamed(std::string_view name) {
  for (const Instruction instruction : kCompared) {
    if (name == ShapeOf(instruction).mnemonic) return instruction;
  }
  return std::nullopt;
}

CaseJudgement JudgeComparedCase(Instruction instruction, ExtendedBits a, ExtendedBits b,
                                const ProbeResult& tested, const ProbeResult& reference) {
  const Verdict verdict =
      JudgeResult(instruction, AcceptanceOf(instruction, a, b), a, b, tested, reference);
  return {verdict, ResultsApart(ShapeOf(instruction).resultForm, tested, reference)};
}

std::unique_ptr<RowWork> RandomInstructionRow(const InstructionTable& tested,
                                              const InstructionTable& reference,
                                              Instruction instruction, std::uint64_t count,
                                              std::uint64_t seed) {
  return std::make_unique<RandomInstructions>(tested, reference, instruction, count, seed);
}

}  // namespace torvanix
