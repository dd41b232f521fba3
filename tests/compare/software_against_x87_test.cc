// The 24 operations on random operand sets, the software unit against the x87: no result
// may lie further than one unit in the last place from the x87's, and the share identical
// is printed per operation. The goal is 99.99 %; the x87's own elementary primitives, which
// are not always correctly rounded where the software unit's are, keep the power in Double
// below it where y x log2 x is large and magnifies a last-place difference.
#include <gtest/gtest.h>

#include <cstdio>

#include "compare/operation_comparison.h"
#include "fpu/float_unit.h"
#include "report/report_text.h"
#include "support/sample_count.h"

namespace torvanix {
namespace {

#if TORVANIX_HAS_X87

// Below this share identical the software unit misrounds broadly, not where the x87 does.
constexpr double kIdenticalFloor = 0.995;

TEST(SoftwareAgainstX87Test, EveryResultWithinOneUnitOfTheX87s) {
  const auto count = static_cast<std::uint64_t>(testing::SampleCount(40000, 1000000));
  std::printf("%-14s  %-6s  %10s  %8s  %7s  %s\n", "operation", "type", "identical", "one unit",
              "further", "identical share");
  for (int op = 0; op <= static_cast<int>(FloatOperation::Arctangent); ++op) {
    const auto operation = static_cast<FloatOperation>(op);
    for (Precision type : {Precision::Single, Precision::Double}) {
      OperationComparison comparison(X87FloatUnit(), SoftwareFloatUnit(), operation, type, 1);
      comparison.Run(count);
      const OperationTally& tally = comparison.tally();
      const double share = static_cast<double>(tally.identical) / static_cast<double>(count);
      std::printf("%-14s  %-6s  %10llu  %8llu  %7llu  %.4f %%\n", OperationName(operation),
                  TypeName(type), static_cast<unsigned long long>(tally.identical),
                  static_cast<unsigned long long>(tally.oneUnit),
                  static_cast<unsigned long long>(tally.further), share * 100);
      EXPECT_EQ(tally.further, 0U) << OperationName(operation) << " " << TypeName(type);
      for (const FarCase& far : tally.firstFurther) {
        ADD_FAILURE() << "a " << PatternText(far.operands.a, type) << " b "
                      << PatternText(far.operands.b, type) << ": x87 "
                      << PatternText(far.hardware, type) << ", software "
                      << PatternText(far.software, type);
      }
      EXPECT_GE(share, kIdenticalFloor) << OperationName(operation) << " " << TypeName(type);
    }
  }
}

#endif  // TORVANIX_HAS_X87

}  // namespace
}  // namespace torvanix
