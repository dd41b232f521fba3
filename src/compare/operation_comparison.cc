#include "compare/operation_comparison.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ieee.h"
#include "base/instruction_guard.h"
#include "operands/operation_operands.h"
#include "operands/random_bits.h"
#include "probes/units_apart.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

constexpr FloatOperation kOperations[] = {
    FloatOperation::Add,         FloatOperation::Subtract,   FloatOperation::Multiply,
    FloatOperation::Divide,      FloatOperation::SquareRoot, FloatOperation::Sine,
    FloatOperation::Cosine,      FloatOperation::Tangent,    FloatOperation::Arctangent,
    FloatOperation::Exponential, FloatOperation::NaturalLog, FloatOperation::Power,
};

// Returns the biased exponent of a pattern of the type.
int BiasedExponentOf(Precision type, std::uint64_t bits) {
  return type == Precision::Single ? SingleFormat::BiasedExponentOf(bits)
                                   : DoubleFormat::BiasedExponentOf(bits);
}

// One block's run of the tested unit as the guarded body runs it: the sets' operands are
// in place before it starts, and it writes each set's tested result beside them.
struct TestedRun {
  const FloatUnit* tested;
  FloatOperation operation;
  Precision type;
  std::span<OperationSet> sets;
  GuardedProgress progress;
};

// Computes the tested results from the first set not yet done: the body the guard runs.
void ComputeTested(void* context) {
  TestedRun& run = *static_cast<TestedRun*>(context);
  for (std::size_t index = run.progress.Done(); index < run.sets.size();
       index = run.progress.Done()) {
    OperationSet& set = run.sets[index];
    set.tested = EvaluateFloatCase(*run.tested, {"", run.operation, run.type, set.a, set.b, 0});
    run.progress.Finish();
  }
}

// Counts a set the tested unit stopped on: further apart than any result, and among the
// stopped examples with the reason.
void CountStoppedOperationCase(ComparisonRow& row, FloatOperation operation, Precision type,
                               std::uint64_t index, const OperationSet& set, GuardedEnd end) {
  ++row.counts.further;
  ++row.binades.bins[row.binades.BinOf(BiasedExponentOf(type, set.a))][BinadeCounts::kFurther];
  row.examples.Offer(ExampleGroup::Stopped, static_cast<std::uint64_t>(end), index, [&] {
    return Example{PatternText(set.a, type),
                   TakesTwoOperands(operation) ? PatternText(set.b, type) : "", GuardedEndText(end),
                   "", ""};
  });
}

// The row of count random operand sets of one operation at one precision.
class RandomOperations final : public RowWork {
 public:
  RandomOperations(const FloatUnit& tested, const FloatUnit& reference, FloatOperation operation,
                   Precision type, std::uint64_t count, std::uint64_t seed)
      : tested_(tested),
        reference_(reference),
        operation_(operation),
        type_(type),
        count_(count),
        seed_(seed) {}

  ComparisonRow EmptyRow() const override { return EmptyOperationRow(operation_, type_); }
  std::uint64_t BlockCount() const override {
    return (count_ + kOperationBlock - 1) / kOperationBlock;
  }
  std::uint64_t SetsBefore(std::uint64_t block) const override {
    return std::min(block * kOperationBlock, count_);
  }

  void CompareBlock(std::uint64_t block, InstructionGuard& guard,
                    ComparisonRow& row) const override {
    // Each operation and precision has a stream number of its own.
    const std::uint64_t stream =
        static_cast<std::uint64_t>(operation_) * 2 + (type_ == Precision::Double);
    RandomBits random = RandomStream(seed_, stream, block);
    std::vector<OperationSet> sets(SetsBefore(block + 1) - SetsBefore(block));
    for (OperationSet& set : sets) {
      const OperandPair operands = DrawOperands(operation_, type_, random);
      set = {operands.a, operands.b, 0};
    }
    CompareOperationSets(tested_, reference_, operation_, type_, SetsBefore(block), sets, guard,
                         row);
  }

 private:
  const FloatUnit& tested_;
  const FloatUnit& reference_;
  FloatOperation operation_;
  Precision type_;
  std::uint64_t count_;
  std::uint64_t seed_;
};

}  // namespace

std::uint64_t PatternsApart(Precision type, std::uint64_t first, std::uint64_t second) {
  if (first == second) return 0;
  const bool single = type == Precision::Single;
  const std::uint64_t signBit = single ? SingleFormat::kSignBit : DoubleFormat::kSignBit;
  const std::uint64_t infinity =
      single ? SingleFormat::kPositiveInfinity : DoubleFormat::kPositiveInfinity;
  const std::uint64_t firstMagnitude = first & ~signBit;
  const std::uint64_t secondMagnitude = second & ~signBit;
  if (firstMagnitude > infinity || secondMagnitude > infinity) return kFarApart;
  if ((first & signBit) != (second & signBit)) {
    const std::uint64_t across = firstMagnitude + secondMagnitude;
    return across == 0 ? kFarApart : across;
  }
  return firstMagnitude > secondMagnitude ? firstMagnitude - secondMagnitude
                                          : secondMagnitude - firstMagnitude;
}

Agreement CompareResults(Precision type, std::uint64_t first, std::uint64_t second) {
  if (first == second) return Agreement::Identical;
  const std::uint64_t signBit =
      type == Precision::Single ? SingleFormat::kSignBit : DoubleFormat::kSignBit;
  const bool sameSign = (first & signBit) == (second & signBit);
  return sameSign && PatternsApart(type, first, second) == 1 ? Agreement::OneUnit
                                                             : Agreement::Further;
}

const char* OperationName(FloatOperation operation) {
  switch (operation) {
    case FloatOperation::Add:
      return "addition";
    case FloatOperation::Subtract:
      return "subtraction";
    case FloatOperation::Multiply:
      return "multiplication";
    case FloatOperation::Divide:
      return "division";
    case FloatOperation::Power:
      return "power";
    case FloatOperation::SquareRoot:
      return "square root";
    case FloatOperation::Exponential:
      return "exponential";
    case FloatOperation::NaturalLog:
      return "natural log";
    case FloatOperation::Sine:
      return "sine";
    case FloatOperation::Cosine:
      return "cosine";
    case FloatOperation::Tangent:
      return "tangent";
    case FloatOperation::Arctangent:
      return "arctangent";
  }
  return "";
}

std::span<const FloatOperation> ComparedOperations() {
  return kOperations;
}

std::optional<FloatOperation> OperationNamed(std::string_view name) {
  const std::string wanted = LowerCase(name);
  for (const FloatOperation operation : kOperations) {
    if (wanted == OperationName(operation)) return operation;
  }
  return std::nullopt;
}

ComparisonRow EmptyOperationRow(FloatOperation operation, Precision type) {
  ComparisonRow row;
  row.kind = RowKind::Operation;
  row.name = OperationName(operation);
  row.precision = TypeName(type);
  row.binades.exponentBits = type == Precision::Single ? 8 : 11;
  return row;
}

void CountOperationCase(ComparisonRow& row, const OperationCase& c) {
  auto& bin = row.binades.bins[row.binades.BinOf(BiasedExponentOf(c.type, c.a))];
  const Agreement agreement = CompareResults(c.type, c.tested, c.reference);
  if (agreement == Agreement::Identical) {
    ++row.counts.identical;
    ++bin[BinadeCounts::kIdentical];
    return;
  }
  const bool oneUnit = agreement == Agreement::OneUnit;
  ++(oneUnit ? row.counts.oneUnit : row.counts.further);
  ++bin[oneUnit ? BinadeCounts::kOneUnit : BinadeCounts::kFurther];
  row.examples.Offer(oneUnit ? ExampleGroup::Within : ExampleGroup::Beyond,
                     PatternsApart(c.type, c.tested, c.reference), c.index, [&] {
                       return Example{PatternText(c.a, c.type),
                                      TakesTwoOperands(c.operation) ? PatternText(c.b, c.type) : "",
                                      PatternText(c.tested, c.type),
                                      PatternText(c.reference, c.type), ""};
                     });
}

void CompareOperationSets(const FloatUnit& tested, const FloatUnit& reference,
                          FloatOperation operation, Precision type, std::uint64_t firstIndex,
                          std::span<OperationSet> sets, InstructionGuard& guard,
                          ComparisonRow& row) {
  TestedRun run{&tested, operation, type, sets, GuardedProgress(sets.size())};
  std::size_t counted = 0;
  while (counted < sets.size()) {
    const GuardedEnd end = guard.Run(ComputeTested, &run, run.progress);
    for (; counted < run.progress.Done(); ++counted) {
      const OperationSet& set = sets[counted];
      const std::uint64_t expected =
          EvaluateFloatCase(reference, {"", operation, type, set.a, set.b, 0});
      CountOperationCase(
          row, {operation, type, firstIndex + counted, set.a, set.b, set.tested, expected});
    }
    if (counted == sets.size()) break;  // the body finished the block
    // The set in hand stopped; every operation starts from a reset unit, so the next one
    // finds the unit as the others did.
    CountStoppedOperationCase(row, operation, type, firstIndex + counted, sets[counted], end);
    run.progress.PassOver();
    ++counted;
  }
}

std::unique_ptr<RowWork> RandomOperationRow(const FloatUnit& tested, const FloatUnit& reference,
                                            FloatOperation operation, Precision type,
                                            std::uint64_t count, std::uint64_t seed) {
  return std::make_unique<RandomOperations>(tested, reference, operation, type, count, seed);
}

}  // namespace torvanix
