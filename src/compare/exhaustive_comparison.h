// --compare --exhaustive: every one of the 2^32 Single operands of a one-operand operation
// through both units, in blocks of consecutive patterns.
#pragma once

#include <cstdint>
#include <memory>

#include "compare/row_work.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"

namespace torvanix {

// The operand patterns an exhaustive row runs, from first on: every Single, unless a test
// narrows them.
inline constexpr std::uint64_t kExhaustiveSets = std::uint64_t{1} << 32;
struct PatternSpan {
  std::uint64_t first = 0;
  std::uint64_t count = kExhaustiveSets;
};

// Operands per block: the 2^32 patterns make 2^16 blocks.
inline constexpr std::uint64_t kExhaustiveBlock = std::uint64_t{1} << 16;

// Returns the row of every pattern of span as the operand of operation, one of one operand,
// in Single through tested, under the guard, and reference; an operand set's number is its
// pattern's place in the span.
std::unique_ptr<RowWork> ExhaustiveRow(const FloatUnit& tested, const FloatUnit& reference,
                                       FloatOperation operation, PatternSpan span = {});

}  // namespace torvanix
