// The 24 operations on random operand sets, the software unit against the x87: no result
// may lie further than one unit in the last place from the x87's, and the share identical
// is printed per operation. The goal is 99.99 %; the x87's own elementary primitives, which
// are not always correctly rounded where the software unit's are, keep the power in Double
// below it where y x log2 x is large and magnifies a last-place difference.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "compare/operation_comparison.h"
#include "fpu/float_unit.h"
#include "support/comparison_run.h"
#include "support/sample_count.h"

namespace torvanix {
namespace {

#if TORVANIX_HAS_X87

// Below this share identical the software unit misrounds broadly, not where the x87 does.
constexpr double kIdenticalFloor = 0.995;

TEST(SoftwareAgainstX87Test, EveryResultWithinOneUnitOfTheX87s) {
  const auto count = static_cast<std::uint64_t>(testing::SampleCount(40000, 1000000));
  std::vector<std::unique_ptr<RowWork>> works;
  for (const FloatOperation operation : ComparedOperations()) {
    for (Precision type : {Precision::Single, Precision::Double}) {
      works.push_back(
          RandomOperationRow(X87FloatUnit(), SoftwareFloatUnit(), operation, type, count, 1));
    }
  }
  UnguardedRun guard;
  const std::vector<ComparisonRow> rows = testing::CompareRows(works, guard, 4);
  std::printf("%s", testing::RowsText(
                        rows, testing::HeaderNaming(ComparisonForm::Operations, "x87", "software"))
                        .c_str());
  for (const ComparisonRow& row : rows) {
    const std::string name = row.name + " " + row.precision;
    EXPECT_EQ(row.counts.further, 0U) << name;
    const double share =
        static_cast<double>(row.counts.identical) / static_cast<double>(row.counts.Total());
    EXPECT_GE(share, kIdenticalFloor) << name;
  }
}

#endif  // TORVANIX_HAS_X87

}  // namespace
}  // namespace torvanix
