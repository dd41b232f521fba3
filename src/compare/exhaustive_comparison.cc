/*
 * Presents a span of consecutive Single patterns as a row of work for a one-operand operation. The
 * span is split into blocks, and each block into shorter runs handed to CompareOperationSets,
 * which adds their results to the caller's row.
 */
#include "compare/exhaustive_comparison.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "compare/operation_comparison.h"

namespace torvanix {

namespace {

class ExhaustiveOperation final : public RowWork {
 public:
  ExhaustiveOperation(const FloatUnit& tested, const FloatUnit& reference, FloatOperation operation,
                      PatternSpan span)
      : tested_(tested), reference_(reference), operation_(operation), span_(span) {
    assert(!TakesTwoOperands(operation));
    // Keeps each pattern within 32 bits; the default span just reaches the limit.
    assert(span.first + span.count <= kExhaustiveSets);
  }

  ComparisonRow EmptyRow() const override {
    return EmptyOperationRow(operation_, Precision::Single);
  }
  std::uint64_t BlockCount() const override {
    // Rounds up, so 65537 patterns make two blocks; SetsBefore then caps the end of the second at
    // 65537, leaving it one pattern.
    return (span_.count + kExhaustiveBlock - 1) / kExhaustiveBlock;
  }
  std::uint64_t SetsBefore(std::uint64_t block) const override {
    return std::min(block * kExhaustiveBlock, span_.count);
  }

  // The block's patterns in runs of the guard of a random block's size, so that the tested
  // results wait in a small buffer.
  void CompareBlock(std::uint64_t block, InstructionGuard& guard,
                    ComparisonRow& row) const override {
    std::vector<OperationSet> sets;
    for (std::uint64_t first = SetsBefore(block); first < SetsBefore(block + 1);
         first += sets.size()) {
      // The loop steps by this size, so a shorter last run ends exactly at the block's end.
      sets.resize(std::min(kOperationBlock, SetsBefore(block + 1) - first));
      // The operand is offset by the span's start, but the number passed on below is not: in a
      // span from 1000, set 5 runs pattern 1005.
      for (std::size_t i = 0; i < sets.size(); ++i) sets[i] = {span_.first + first + i, 0, 0};
      CompareOperationSets(tested_, reference_, operation_, Precision::Single, first, sets, guard,
                           row);
    }
  }

 private:
  // Held by reference, so both units must outlive the row.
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
