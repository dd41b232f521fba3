// The comparison's generator against published outputs of splitmix64 and against the
// reference algorithm of xoshiro256** (transcribed from its authors' C code into Python to
// give these values), so that a seed gives the same operands everywhere; and the generators
// of a run's blocks, independent of each other and of other seeds'.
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

// The generators of a run's blocks, against the same mix transcribed into Python: the seed,
// the stream and the block each hashed in turn, so that reports stay the same everywhere.
TEST(RandomBitsTest, ABlocksGeneratorHashesTheSeedTheStreamAndTheBlockInTurn) {
  struct Case {
    std::uint64_t seed, stream, block, first, second;
  };
  for (const Case& c :
       {Case{1, 0, 0, 0x3E7D890D2781D292, 0x726A7CDE04EBBFC7},
        Case{1, 5, 2, 0x04B356AEAF09B4D9, 0x0B9137425B7EC480},
        Case{2, 5, 1, 0x4ACA10DB90895706, 0xB2469D3E7354148A},
        Case{0, 3, 0, 0x5A1FFD4F55388EFD, 0x595798A19EA882A8},
        Case{7, 3, 7, 0xE19602BD5AD6F7FB, 0x65C6EC35746EB091},
        Case{~std::uint64_t{0}, 63, 4095, 0xE92C91D6EFE9451A, 0x47076F32BA6D5234}}) {
    RandomBits random = RandomStream(c.seed, c.stream, c.block);
    EXPECT_EQ(random.Next(), c.first) << c.seed << " " << c.stream << " " << c.block;
    EXPECT_EQ(random.Next(), c.second);
  }
}

// Seed and block swapped, or equal, draw numbers of their own: a mix symmetric in them would
// give seeds 1 and 2 the same operands in blocks 2 and 1, and every seed S in its block S
// those of seed 0 in block 0.
TEST(RandomBitsTest, NoTwoOfTheSeedTheStreamAndTheBlockCancel) {
  auto first = [](std::uint64_t seed, std::uint64_t stream, std::uint64_t block) {
    return RandomStream(seed, stream, block).Next();
  };
  for (std::uint64_t stream : {0, 5, 63}) {
    EXPECT_NE(first(1, stream, 2), first(2, stream, 1));
    EXPECT_NE(first(stream, 7, 9), first(9, 7, stream));
    for (std::uint64_t s = 1; s < 64; ++s) {
      EXPECT_NE(first(s, stream, s), first(0, stream, 0)) << s;
      EXPECT_NE(first(s, stream, 0), first(0, stream, s)) << s;
      EXPECT_NE(first(0, stream, s), first(0, stream, s - 1)) << s;
    }
  }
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
