// How two results are judged apart, and the row of an operation run through two units, one
// of them made to miss on purpose.
#include "compare/operation_comparison.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "compare/exhaustive_comparison.h"
#include "fpu/float_unit.h"
#include "platform/signal_guard.h"
#include "probes/units_apart.h"
#include "report/report_text.h"
#include "support/comparison_run.h"
#include "support/illegal_instruction.h"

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

// Distances count the values between two patterns, across a binade and across zero; NaNs
// and zeros of opposite signs have none.
TEST(CompareResultsTest, PatternsApartCountsTheValuesBetween) {
  struct Case {
    Precision type;
    std::uint64_t first, second, units;
  };
  const Case cases[] = {
      {Precision::Single, 0x3F800000, 0x3F800000, 0},
      {Precision::Single, 0x3F800000, 0x3F800003, 3},
      {Precision::Single, 0x3F800001, 0x3F7FFFFF, 2},
      {Precision::Single, 0x00000002, 0x80000001, 3},  // across zero
      {Precision::Single, 0x00000000, 0x80000000, kFarApart},
      {Precision::Single, 0x7F7FFFFF, 0x7F800000, 1},  // the infinity after the largest
      {Precision::Single, 0x7FC00000, 0x3F800000, kFarApart},
      {Precision::Double, 0x3FF0000000000000, 0x3FF0000100000000, 0x100000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PatternsApart(c.type, c.first, c.second), c.units) << std::hex << c.first;
    EXPECT_EQ(PatternsApart(c.type, c.second, c.first), c.units) << "either order";
  }
}

// The software unit with its Single addition one unit high where the sum is 1.5 or above
// and further off where it is 3 or above: the row must count each kind and keep one
// example within the allowance and the nearest and furthest beyond it, the first of each
// distance. Sums next to the largest Single stay as they are: two units up would be a
// signalling NaN, which an i386 build's return through the x87 quiets.
Single MissingAddition(const Single& a, const Single& b) {
  const std::uint32_t sum = SingleBits(SoftwareFloatUnit().AddSingle(a, b));
  if ((sum & 0x80000000) != 0 || sum < 0x3FC00000 || sum + 3 >= 0x7F800000) {
    return SingleFromBits(sum);
  }
  return SingleFromBits(sum + (sum >= 0x40400000 ? 2 + (sum & 1) : 1));
}

ComparisonRow MissingRow(std::uint64_t count, std::uint64_t seed) {
  FloatUnit missing = SoftwareFloatUnit();
  missing.AddSingle = MissingAddition;
  UnguardedRun guard;
  std::vector<std::unique_ptr<RowWork>> works;
  works.push_back(RandomOperationRow(missing, SoftwareFloatUnit(), FloatOperation::Add,
                                     Precision::Single, count, seed));
  return testing::CompareRows(works, guard, 3)[0];
}

TEST(OperationComparisonTest, CountsEachAgreementAndKeepsTheExamplesWorthReading) {
  const ComparisonRow row = MissingRow(5000, 9);
  EXPECT_EQ(row.counts.Total(), 5000U);
  EXPECT_GT(row.counts.identical, 0U);
  EXPECT_GT(row.counts.oneUnit, 0U);
  EXPECT_GT(row.counts.further, 0U);
  EXPECT_FALSE(WithinAllowance(row));
  std::vector<std::pair<ExampleGroup, std::uint64_t>> kept;
  for (const auto& entry : row.examples.Entries()) {
    kept.emplace_back(entry.group, entry.units);
    const std::uint32_t a = static_cast<std::uint32_t>(std::stoul(entry.value.a, nullptr, 16));
    const std::uint32_t b = static_cast<std::uint32_t>(std::stoul(entry.value.b, nullptr, 16));
    EXPECT_EQ(
        entry.value.reference,
        PatternText(SingleBits(SoftwareFloatUnit().AddSingle(SingleFromBits(a), SingleFromBits(b))),
                    Precision::Single));
  }
  const std::vector<std::pair<ExampleGroup, std::uint64_t>> expected = {
      {ExampleGroup::Within, 1}, {ExampleGroup::Beyond, 2}, {ExampleGroup::Beyond, 3}};
  EXPECT_EQ(kept, expected);
}

// Each block's operands come from a generator of its own: the same seed gives the same row
// whatever the number of threads, and another seed gives other operands.
TEST(OperationComparisonTest, TheSeedAloneFixesARowsOperands) {
  const ComparisonRow first = MissingRow(4000, 5);
  const ComparisonRow again = MissingRow(4000, 5);
  EXPECT_EQ(testing::RowsText({first}), testing::RowsText({again}));
  EXPECT_EQ(first.binades.bins, again.binades.bins);
  EXPECT_NE(testing::RowsText({MissingRow(4000, 6)}), testing::RowsText({first}));
}

// The software unit's Single square root, but for the patterns ending in 5A, where it traps,
// and those ending in A5, where it never returns.
Single RootThatStops(const Single& x) {
  const std::uint32_t low = SingleBits(x) & 0xFF;
  if (low == 0x5A) testing::ExecuteIllegalInstruction();
  volatile bool forever = low == 0xA5;
  while (forever) {
  }
  return SoftwareFloatUnit().SquareRootSingle(x);
}

// An operation that traps or hangs on one operand set stops that set alone: it counts as
// further apart, with the first of each reason among the examples, and the rest of the
// block goes on, exhaustive and random rows alike.
TEST(OperationComparisonTest, AnOperationThatTrapsOrHangsCountsAsFurtherAndTheRunGoesOn) {
  SignalGuard guard(std::chrono::milliseconds(20));
  FloatUnit stopping = SoftwareFloatUnit();
  stopping.SquareRootSingle = RootThatStops;
  std::vector<std::unique_ptr<RowWork>> works;
  works.push_back(
      ExhaustiveRow(stopping, SoftwareFloatUnit(), FloatOperation::SquareRoot, {0x3F800000, 1024}));
  const ComparisonRow row = testing::CompareRows(works, guard, 2)[0];
  EXPECT_EQ(row.counts.identical, 1016U);
  EXPECT_EQ(row.counts.further, 8U) << "four patterns end in 5A, four in A5";
  EXPECT_FALSE(WithinAllowance(row));
  const auto& entries = row.examples.Entries();
  ASSERT_EQ(entries.size(), 2U) << testing::RowsText({row});
  for (const auto& entry : entries) EXPECT_EQ(entry.group, ExampleGroup::Stopped);
  EXPECT_EQ(entries[0].value.a, "3F80005A");
  EXPECT_EQ(entries[0].value.tested, "illegal instruction");
  EXPECT_EQ(entries[1].value.a, "3F8000A5");
  EXPECT_EQ(entries[1].value.tested, "no answer");
  const std::vector<std::unique_ptr<RowWork>> random = [&] {
    std::vector<std::unique_ptr<RowWork>> one;
    one.push_back(RandomOperationRow(stopping, SoftwareFloatUnit(), FloatOperation::SquareRoot,
                                     Precision::Single, 3000, 1));
    return one;
  }();
  const ComparisonRow drawn = testing::CompareRows(random, guard, 2)[0];
  EXPECT_EQ(drawn.counts.Total(), 3000U);
  EXPECT_GT(drawn.counts.further, 0U);
}

// Each block draws from a generator of its own: the blocks of a row draw other operands, and
// so do the blocks of other seeds, whatever their numbers (seeds 1 and 2 in blocks 2 and 1,
// seed 3 in block 3 and seed 0 in block 0).
TEST(OperationComparisonTest, EveryBlockOfEverySeedDrawsOperandsOfItsOwn) {
  for (const Precision type : {Precision::Single, Precision::Double}) {
    auto bins = [&](std::uint64_t seed, std::uint64_t block) {
      const std::unique_ptr<RowWork> work =
          RandomOperationRow(SoftwareFloatUnit(), SoftwareFloatUnit(), FloatOperation::Multiply,
                             type, 4 * kOperationBlock, seed);
      return testing::BlockBins(*work, block);
    };
    EXPECT_EQ(bins(1, 2), bins(1, 2));
    EXPECT_NE(bins(1, 0), bins(1, 1));
    EXPECT_NE(bins(1, 2), bins(2, 1));
    EXPECT_NE(bins(3, 3), bins(0, 0));
  }
}

}  // namespace
}  // namespace torvanix
