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

TEST(SoftCommonPathTest, LoadsAndStoresMatchTheirWholeBodies) {
  OperandSource source(23);
  const int samples = testing::SampleCount(200000, 5000000);
  for (int i = 0; i < samples; ++i) {
    // Patterns of every class, exponents near both ends of each format's range among them.
    const std::uint64_t bits = source.Bits() >> (source.Below(2) == 0 ? 0 : source.Below(12));
    const std::uint32_t single = static_cast<std::uint32_t>(bits);
    ASSERT_EQ(LoadSingle(single), LoadSingleSlowly(single)) << single;
    ASSERT_EQ(LoadDouble(bits), LoadDoubleSlowly(bits)) << bits;
    ExtendedBits x = source.Any();
    if (source.Below(2) == 0) {
      // Near the ends of Single's and Double's ranges, where the common path hands over.
      const int end = source.Below(4);
      const int bias = end < 2 ? SingleFormat::kBias : DoubleFormat::kBias;
      const int exponent = (end % 2 == 0 ? bias : 1 - bias) + source.Below(5) - 2;
      x.significand |= ExtendedFormat::kIntegerBit;
      x.signExponent = static_cast<std::uint16_t>((x.signExponent & ExtendedFormat::kSignBit) |
                                                  (exponent + ExtendedFormat::kBias));
    }
    ASSERT_EQ(StoreSingle(x), StoreSingleSlowly(x)) << x;
    ASSERT_EQ(StoreDouble(x), StoreDoubleSlowly(x)) << x;
  }
}

}  // namespace
}  // namespace torvanix::soft
