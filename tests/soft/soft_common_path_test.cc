// The basic instructions' inline common paths against the instructions' whole bodies, on
// every target: random operands of every class, near pairs that cancel or sit on ties, and
// exponents at both ends of the range, where the common path hands over.
#include <gtest/gtest.h>

#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

TEST(SoftCommonPathTest, TwoOperandInstructionsMatchTheirWholeBodies) {
  OperandSource source(21);
  const int samples = testing::SampleCount(200000, 5000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits a = source.Any();
    const ExtendedBits b = source.Near(a);
    ASSERT_EQ(Add(a, b), AddSlowly(a, b, false)) << a << " + " << b;
    ASSERT_EQ(Subtract(a, b), AddSlowly(a, b, true)) << a << " - " << b;
    ASSERT_EQ(Multiply(a, b), MultiplySlowly(a, b)) << a << " * " << b;
    ASSERT_EQ(Divide(a, b), DivideSlowly(a, b)) << a << " / " << b;
    ASSERT_EQ(Compare(a, b), CompareSlowly(a, b)) << a << " ? " << b;
    bool incomplete = false, incompleteSlowly = false;
    ASSERT_EQ(PartialRemainder(a, b, incomplete), PartialRemainderSlowly(a, b, incompleteSlowly))
        << a << " rem " << b;
    ASSERT_EQ(incomplete, incompleteSlowly) << a << " rem " << b;
  }
}

TEST(SoftCommonPathTest, RoundingAndScalingMatchTheirWholeBodies) {
  OperandSource source(22);
  const int samples = testing::SampleCount(200000, 5000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits x = source.Any();
    // Integers and halves up to 2^64 and scales up to 2^16 beside the random operands.
    ExtendedBits n = source.Any();
    if (source.Below(2) == 0) {
      n.signExponent = static_cast<std::uint16_t>((n.signExponent & ExtendedFormat::kSignBit) |
                                                  (ExtendedFormat::kBias - 2 + source.Below(67)));
      n.significand |= ExtendedFormat::kIntegerBit;
    }
    ASSERT_EQ(RoundToInteger(n), RoundToIntegerSlowly(n)) << n;
    ASSERT_EQ(Scale(x, n), ScaleSlowly(x, n)) << x << " scaled by " << n;
  }
}

}  // namespace
}  // namespace torvanix::soft
