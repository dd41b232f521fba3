// One operation at one precision run on random operand sets through two units, the x87 and
// the software unit, and how far their results lie apart.
#pragma once

#include <cstdint>
#include <vector>

#include "base/types.h"
#include "compare/operation_operands.h"
#include "compare/random_bits.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"

namespace torvanix {

// How two results of the same operation agree.
enum class Agreement { Identical, OneUnit, Further };

// Returns how two result patterns of the type agree: the same bits; one unit in the last
// place apart, that is neighbouring patterns of the same sign, neither a NaN (so a zero
// and the smallest subnormal, or the largest finite value and the infinity, count as one
// unit); or further apart, two different NaNs and two zeros of opposite signs included.
Agreement CompareResults(Precision type, std::uint64_t first, std::uint64_t second);

// A case whose results lie further apart than one unit.
struct FarCase {
  OperandPair operands;
  std::uint64_t hardware;
  std::uint64_t software;
};

// The cases of one operation at one precision so far.
struct OperationTally {
  FloatOperation operation;
  Precision type;
  std::uint64_t identical = 0;
  std::uint64_t oneUnit = 0;
  std::uint64_t further = 0;
  std::vector<FarCase> firstFurther;  // the first kShownFarCases of them
};

inline constexpr std::size_t kShownFarCases = 3;

// Returns the operation's name in the comparison's report, such as "addition".
const char* OperationName(FloatOperation operation);

// Draws operand sets for one operation and precision from its own random stream, which the
// seed, the operation and the precision fix, and tallies both units' results.
class OperationComparison {
 public:
  OperationComparison(const FloatUnit& hardware, const FloatUnit& software,
                      FloatOperation operation, Precision type, std::uint64_t seed);

  // Draws and compares count more operand sets.
  void Run(std::uint64_t count);

  const OperationTally& tally() const { return tally_; }

 private:
  const FloatUnit& hardware_;
  const FloatUnit& software_;
  RandomBits random_;
  OperationTally tally_;
};

}  // namespace torvanix
