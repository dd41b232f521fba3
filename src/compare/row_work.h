// One row of a comparison as blocks of its operand sets: each block's operands are fixed by
// the row and the block's number alone, so the blocks can be compared in any order, on any
// thread and on any machine, and join into the same row (MergeRow).
#pragma once

#include <cstdint>

#include "base/instruction_guard.h"
#include "compare/comparison_row.h"

namespace torvanix {

class RowWork {
 public:
  virtual ~RowWork() = default;

  // Returns the row with its names and nothing counted.
  virtual ComparisonRow EmptyRow() const = 0;
  // Returns how many blocks the whole row has.
  virtual std::uint64_t BlockCount() const = 0;
  // Returns how many operand sets the blocks before block hold: the number of block's first
  // set in the row, and with BlockCount() the row's sets.
  virtual std::uint64_t SetsBefore(std::uint64_t block) const = 0;
  // Compares the operand sets of block on the calling thread, under guard where the units
  // may trap or hang, and counts them into row, one of EmptyRow()'s.
  virtual void CompareBlock(std::uint64_t block, InstructionGuard& guard,
                            ComparisonRow& row) const = 0;
};

}  // namespace torvanix
