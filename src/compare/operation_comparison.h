// The operations at one precision run on operand sets through two units, the unit under test
// and the reference, and how far their results lie apart: the random rows of --compare and
// the rows of every Single operand of --compare --exhaustive.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/instruction_guard.h"
#include "base/types.h"
#include "compare/comparison_row.h"
#include "compare/row_work.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"

namespace torvanix {

// How two results of the same operation agree.
enum class Agreement { Identical, OneUnit, Further };

// Returns how many units in the last place lie between two result patterns of the type: 0
// for the same bits, the count of values between them plus one otherwise, across zero too,
// an infinity counting as the value after the largest finite one; kFarApart when either is
// a NaN, and for two zeros of opposite signs.
std::uint64_t PatternsApart(Precision type, std::uint64_t first, std::uint64_t second);

// Returns how two result patterns of the type agree: the same bits; one unit in the last
// place apart, that is neighbouring patterns of the same sign, neither a NaN (so a zero
// and the smallest subnormal, or the largest finite value and the infinity, count as one
// unit); or further apart, two different NaNs and two zeros of opposite signs included.
Agreement CompareResults(Precision type, std::uint64_t first, std::uint64_t second);

// Returns the operation's name in the comparison's report, such as "addition".
const char* OperationName(FloatOperation operation);

// Returns the operations of the comparison, in the order of its report.
std::span<const FloatOperation> ComparedOperations();

// Returns the operation the report names name, in any case ("Square Root"), or nothing.
std::optional<FloatOperation> OperationNamed(std::string_view name);

// One operand set of an operation and both units' results, as patterns (a Single's in the
// low 32 bits); b is 0 for an operation of one operand.
struct OperationCase {
  FloatOperation operation;
  Precision type;
  std::uint64_t index;  // the operand set's number in its row
  std::uint64_t a;
  std::uint64_t b;
  std::uint64_t tested;
  std::uint64_t reference;
};

// Counts one case into row: its agreement, its binade, and the case among the examples.
void CountOperationCase(ComparisonRow& row, const OperationCase& operationCase);

// Returns the row's name and precision, nothing counted, with the binades of the type.
ComparisonRow EmptyOperationRow(FloatOperation operation, Precision type);

// One operand set of an operation, as patterns: the operands, and the tested unit's result
// once it is computed.
struct OperationSet {
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  std::uint64_t tested = 0;
};

// Computes the tested unit's result of each of sets under guard, which stops an operation
// that traps or never returns, then the reference's, and counts each set into row, the first
// of them as the row's operand set firstIndex. A set that stopped counts as further apart,
// among the stopped examples with its reason.
void CompareOperationSets(const FloatUnit& tested, const FloatUnit& reference,
                          FloatOperation operation, Precision type, std::uint64_t firstIndex,
                          std::span<OperationSet> sets, InstructionGuard& guard,
                          ComparisonRow& row);

// Operand sets per block of a random row.
inline constexpr std::uint64_t kOperationBlock = 1024;

// Returns the row of count random operand sets of the operation at the precision through
// tested, under the guard, and reference, each block drawn from its own generator of the
// seed, the row's stream (the operation and precision) and the block's number.
std::unique_ptr<RowWork> RandomOperationRow(const FloatUnit& tested, const FloatUnit& reference,
                                            FloatOperation operation, Precision type,
                                            std::uint64_t count, std::uint64_t seed);

}  // namespace torvanix
