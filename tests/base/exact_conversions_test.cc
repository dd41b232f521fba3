// The exact conversions on the bits, held to the compiler's own conversions of the same values.
#include "base/exact_conversions.h"

#include <gtest/gtest.h>

#include <random>

namespace torvanix {
namespace {

TEST(ExactConversionsTest, IntegersBelowTwoToThe53) {
  for (const std::int64_t integer :
       {std::int64_t{0}, std::int64_t{1}, std::int64_t{-1}, std::int64_t{-32768},
        std::int64_t{16777215}, (std::int64_t{1} << 53) - 1, -(std::int64_t{1} << 53) + 1}) {
    EXPECT_EQ(DoubleBits(ExactDouble(integer)), DoubleBits(static_cast<Double>(integer)))
        << integer;
  }
}

TEST(ExactConversionsTest, SinglesWidenAndNarrowBackBitForBit) {
  struct Case {
    std::uint32_t single;
    std::uint64_t dbl;
  };
  const Case cases[] = {
      {0x00000000, 0x0000000000000000},                                    // zeros keep their sign
      {0x80000000, 0x8000000000000000}, {0x3F800000, 0x3FF0000000000000},  // 1
      {0x00000001, 0x36A0000000000000},  // the least subnormal, 2 to the -149
      {0x807FFFFF, 0xB80FFFFFC0000000},  // the greatest subnormal, negative
      {0x00800000, 0x3810000000000000},  // the least normal
      {0x7F7FFFFF, 0x47EFFFFFE0000000},  // the greatest
      {0xFF800000, 0xFFF0000000000000},  // -inf
      {0x7FC00001, 0x7FF8000020000000},  // a quiet NaN's payload
      {0x7F800001, 0x7FF0000020000000},  // a signalling NaN stays one
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleBits(WidenedSingle(SingleFromBits(c.single))), c.dbl) << std::hex << c.single;
    EXPECT_EQ(SingleBits(NarrowedSingle(DoubleFromBits(c.dbl))), c.single) << std::hex << c.dbl;
  }
  // Every kind of value but the NaNs, against the compiler's exact widening.
  std::mt19937 random(28);
  for (int i = 0; i < 100000; ++i) {
    const Single x = SingleFromBits(static_cast<std::uint32_t>(random()));
    if (x != x) continue;
    ASSERT_EQ(DoubleBits(WidenedSingle(x)), DoubleBits(static_cast<Double>(x))) << x;
    ASSERT_EQ(SingleBits(NarrowedSingle(static_cast<Double>(x))), SingleBits(x)) << x;
  }
}

}  // namespace
}  // namespace torvanix
