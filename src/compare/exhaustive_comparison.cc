#include "compare/exhaustive_comparison.h"

#include <algorithm>
#include <cassert>

#include "compare/operation_comparison.h"

namespace torvanix {

namespace {

class ExhaustiveOperation final : public RowWork {
 public:
  ExhaustiveOperation(const FloatUnit& tested, const FloatUnit& reference, FloatOperation operation,
                      PatternSpan span)
      : tested_(tested), reference_(reference), operation_(operation), span_(span) {
    assert(!TakesTwoOperands(operation));
    assert(span.first + span.count <= std::uint64_t{1} << 32);
  }

  ComparisonRow EmptyRow() const override {
    return EmptyOperationRow(operation_, Precision::Single);
  }
  std::uint64_t BlockCount() const override {
    return (span_.count + kExhaustiveBlock - 1) / kExhaustiveBlock;
  }
  std::uint64_t SetsBefore(std::uint64_t block) const override {
    return std::min(block * kExhaustiveBlock, span_.count);
  }

  void CompareBlock(std::uint64_t block, InstructionGuard&, ComparisonRow& row) const override {
    for (std::uint64_t index = SetsBefore(block); index < SetsBefore(block + 1); ++index) {
      const std::uint64_t a = span_.first + index;
      const FloatCase floatCase{"", operation_, Precision::Single, a, 0, 0};
      CountOperationCase(
          row, {operation_, Precision::Single, index, a, 0, EvaluateFloatCase(tested_, floatCase),
                EvaluateFloatCase(reference_, floatCase)});
    }
  }

 private:
  const FloatUnit& tested_;
  const FloatUnit& reference_;
  FloatOperation operation_;
  PatternSpan span_;
};

}  // namespace

std::unique_ptr<RowWork> ExhaustiveRow(const FloatUnit& tested, const FloatUnit& reference,
                                       FloatOperation operation, PatternSpan span) {
  return std::make_unique<ExhaustiveOperation>(tested, reference, operation, span);
}

}  // namespace torvanix
