// The software operations that never round: the constants, FCHS, FABS and FCOMI, against
// the x87 on operands of every class and against orders worked out by hand.
#include <gtest/gtest.h>

#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

#if TORVANIX_HAS_X87_REFERENCE
using soft_testing::OnX87;
using soft_testing::ToLongDouble;

TEST(SoftBitsTest, ConstantsAreTheUnits) {
  EXPECT_EQ(LoadPi(), OnX87(x87::LoadPi));
  EXPECT_EQ(LoadLog2e(), OnX87(x87::LoadLog2e));
  EXPECT_EQ(LoadOne(), OnX87(x87::LoadOne));
  EXPECT_EQ(LoadZero(), OnX87(x87::LoadZero));
}

// The order the unit's flags give: unordered sets all three, so it is read first.
Order UnitOrder(ExtendedBits a, ExtendedBits b) {
  x87::Reset();
  const ComparisonFlags flags = x87::CompareFlags(ToLongDouble(a), ToLongDouble(b));
  if (flags.parity) return Order::Unordered;
  if (flags.zero) return Order::Equal;
  return flags.carry ? Order::Below : Order::Above;
}

TEST(SoftBitsTest, SignsAndComparisonsMatchTheUnit) {
  OperandSource source(21);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits a = source.Any();
    // Equal values in other encodings too: the same bits, or the other zero.
    ExtendedBits b = source.Near(a);
    if (source.Below(8) == 0) b = a;
    if (source.Below(16) == 0) b = {0, static_cast<std::uint16_t>(a.signExponent ^ 0x8000)};
    ASSERT_EQ(Compare(a, b), UnitOrder(a, b)) << a << " vs " << b;
    ASSERT_EQ(ChangeSign(a), OnX87(x87::ChangeSign, a)) << a;
    ASSERT_EQ(Absolute(a), OnX87(x87::Absolute, a)) << a;
  }
}
#endif

TEST(SoftBitsTest, ComparisonOrdersValuesNotEncodings) {
  const ExtendedBits zero{0, 0}, negativeZero{0, 0x8000}, one{0x8000000000000000, 0x3FFF};
  const ExtendedBits pseudoDenormal{0x8000000000000000, 0x0000};
  const ExtendedBits smallestNormal{0x8000000000000000, 0x0001};
  const ExtendedBits denormal{0x7FFFFFFFFFFFFFFF, 0x0000},
      negativeInfinity{0x8000000000000000, 0xFFFF};
  const ExtendedBits nan{0xC000000000000000, 0x7FFF}, unnormal{0x4000000000000000, 0x3FFF};
  const struct {
    ExtendedBits a, b;
    Order expected;
  } cases[] = {
      {zero, negativeZero, Order::Equal},
      {pseudoDenormal, smallestNormal, Order::Equal},
      {denormal, smallestNormal, Order::Below},
      {negativeInfinity, ChangeSign(one), Order::Below},
      {negativeInfinity, negativeInfinity, Order::Equal},
      {ChangeSign(denormal), negativeZero, Order::Below},
      {ChangeSign(one), ChangeSign(denormal), Order::Below},
      {one, nan, Order::Unordered},
      {unnormal, unnormal, Order::Unordered},
  };
  for (const auto& c : cases) EXPECT_EQ(Compare(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  EXPECT_EQ(ChangeSign(unnormal), (ExtendedBits{0x4000000000000000, 0xBFFF}));
  EXPECT_EQ(Absolute({0x8000000000000001, 0xFFFF}), (ExtendedBits{0x8000000000000001, 0x7FFF}));
}

}  // namespace
}  // namespace torvanix::soft
