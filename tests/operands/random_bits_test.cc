// The comparison's generator against published outputs of splitmix64 and against the
// reference algorithm of xoshiro256** (transcribed from its authors' C code into Python to
// give these values), so that a seed gives the same operands everywhere.
#include "operands/random_bits.h"

#include <gtest/gtest.h>

namespace torvanix {
namespace {

TEST(RandomBitsTest, SplitMix64GivesItsPublishedOutputs) {
  std::uint64_t state = 0;
  EXPECT_EQ(SplitMix64(state), 0xE220A8397B1DCDAFU);
  EXPECT_EQ(SplitMix64(state), 0x6E789E6AA1B965F4U);
  EXPECT_EQ(SplitMix64(state), 0x06C45D188009454FU);
}

TEST(RandomBitsTest, XoshiroSeededBySplitMixGivesTheReferenceOutputs) {
  RandomBits one(1);
  EXPECT_EQ(one.Next(), 0xB3F2AF6D0FC710C5U);
  EXPECT_EQ(one.Next(), 0x853B559647364CEAU);
  EXPECT_EQ(one.Next(), 0x92F89756082A4514U);
  RandomBits zero(0);
  EXPECT_EQ(zero.Next(), 0x99EC5F36CB75F2B4U);
  EXPECT_EQ(zero.Next(), 0xBF6E1F784956452AU);
}

TEST(RandomBitsTest, BetweenStaysInItsRangeAndReachesBothEnds) {
  RandomBits random(42);
  bool low = false, high = false;
  for (int i = 0; i < 1000; ++i) {
    const int value = random.Between(-3, 3);
    ASSERT_GE(value, -3);
    ASSERT_LE(value, 3);
    low |= value == -3;
    high |= value == 3;
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(random.Between(5, 5), 5);
}

}  // namespace
}  // namespace torvanix
