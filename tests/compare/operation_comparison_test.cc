// How two results are judged apart, and the tally of an operation run through two units, one
// of them made to miss on purpose.
#include "compare/operation_comparison.h"

#include <gtest/gtest.h>

#include "fpu/float_unit.h"

namespace torvanix {
namespace {

TEST(CompareResultsTest, NeighbouringPatternsOfOneSignAreOneUnitApart) {
  constexpr Precision S = Precision::Single;
  constexpr Precision D = Precision::Double;
  struct Case {
    Precision type;
    std::uint64_t first, second;
    Agreement expected;
  };
  const Case cases[] = {
      {S, 0x3F800000, 0x3F800000, Agreement::Identical},
      {S, 0x3F800000, 0x3F800001, Agreement::OneUnit},
      {S, 0x3F800000, 0x3F7FFFFF, Agreement::OneUnit},  // across a binade
      {S, 0xBF800000, 0xBF800001, Agreement::OneUnit},
      {S, 0x3F800000, 0x3F800002, Agreement::Further},
      {S, 0x00000000, 0x00000001, Agreement::OneUnit},  // zero and the smallest subnormal
      {S, 0x7F7FFFFF, 0x7F800000, Agreement::OneUnit},  // the largest finite and infinity
      {S, 0x00000000, 0x80000000, Agreement::Further},  // zeros of opposite signs
      {S, 0x00000001, 0x80000001, Agreement::Further},
      {S, 0x7F800000, 0x7F800001, Agreement::Further},  // an infinity and a NaN
      {S, 0xFFC00000, 0x7FC00000, Agreement::Further},  // two NaNs
      {S, 0x7FC00000, 0x7FC00001, Agreement::Further},
      {D, 0x3FF0000000000000, 0x3FF0000000000001, Agreement::OneUnit},
      {D, 0x3FF0000000000000, 0x3FF0000100000000, Agreement::Further},
      {D, 0x00000000FFFFFFFF, 0x0000000100000000, Agreement::OneUnit},  // not the low half alone
      {D, 0xFFF8000000000000, 0xFFF8000000000000, Agreement::Identical},
      {D, 0x7FEFFFFFFFFFFFFF, 0x7FF0000000000000, Agreement::OneUnit},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareResults(c.type, c.first, c.second), c.expected)
        << std::hex << c.first << " " << c.second;
    EXPECT_EQ(CompareResults(c.type, c.second, c.first), c.expected) << "either order";
  }
}

// The software unit with its Single addition one unit high where the sum is 1.5 or above
// and far off where it is 3 or above: the tally must count each kind and keep the first
// far cases as they came. Sums next to the largest Single stay as they are: two units up
// would be a signalling NaN, which an i386 build's return through the x87 quiets.
Single MissingAddition(const Single& a, const Single& b) {
  const std::uint32_t sum = SingleBits(SoftwareFloatUnit().AddSingle(a, b));
  if ((sum & 0x80000000) != 0 || sum < 0x3FC00000 || sum + 2 >= 0x7F800000) {
    return SingleFromBits(sum);
  }
  return SingleFromBits(sum + (sum >= 0x40400000 ? 2 : 1));
}

TEST(OperationComparisonTest, CountsEachAgreementAndKeepsTheFirstFarCases) {
  FloatUnit missing = SoftwareFloatUnit();
  missing.AddSingle = MissingAddition;
  OperationComparison comparison(SoftwareFloatUnit(), missing, FloatOperation::Add,
                                 Precision::Single, 9);
  comparison.Run(3000);
  comparison.Run(2000);
  const OperationTally& tally = comparison.tally();
  EXPECT_EQ(tally.identical + tally.oneUnit + tally.further, 5000U);
  EXPECT_GT(tally.identical, 0U);
  EXPECT_GT(tally.oneUnit, 0U);
  EXPECT_GT(tally.further, kShownFarCases);
  ASSERT_EQ(tally.firstFurther.size(), kShownFarCases);
  for (const FarCase& far : tally.firstFurther) {
    EXPECT_EQ(far.software, far.hardware + 2);
    EXPECT_EQ(far.hardware, SingleBits(SoftwareFloatUnit().AddSingle(
                                SingleFromBits(static_cast<std::uint32_t>(far.operands.a)),
                                SingleFromBits(static_cast<std::uint32_t>(far.operands.b)))));
  }
}

// Each operation's operands come from a stream of their own: the same seed gives the same
// tally whether or not other operations ran before, and another seed gives other operands.
TEST(OperationComparisonTest, TheSeedAloneFixesAnOperationsOperands) {
  FloatUnit missing = SoftwareFloatUnit();
  missing.AddSingle = MissingAddition;
  auto run = [&](std::uint64_t seed) {
    OperationComparison comparison(SoftwareFloatUnit(), missing, FloatOperation::Add,
                                   Precision::Single, seed);
    comparison.Run(2000);
    return comparison.tally();
  };
  const OperationTally first = run(5);
  OperationComparison other(SoftwareFloatUnit(), missing, FloatOperation::Multiply,
                            Precision::Single, 5);
  other.Run(100);
  const OperationTally again = run(5);
  EXPECT_EQ(again.oneUnit, first.oneUnit);
  EXPECT_EQ(again.further, first.further);
  EXPECT_EQ(again.firstFurther[0].operands.a, first.firstFurther[0].operands.a);
  EXPECT_NE(run(6).firstFurther[0].operands.a, first.firstFurther[0].operands.a);
}

}  // namespace
}  // namespace torvanix
