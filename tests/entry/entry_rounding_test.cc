// The bit-level rounding of numeric entry's significand.
#include "entry/entry_rounding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace torvanix {
namespace {

TEST(EntryRoundingTest, SignificandRoundsTo56BitsThenCutsTo53) {
  struct Case {
    std::uint64_t significand;
    std::uint64_t bits;
  };
  const Case cases[] = {
      {0, 0},
      {1, 0x3FF0000000000000},
      {0x001FFFFFFFFFFFFF, 0x433FFFFFFFFFFFFF},  // 53 bits: exact
      {0x003FFFFFFFFFFFFF, 0x434FFFFFFFFFFFFF},  // 54 bits: the cut truncates
      {0xFFFFFFFFFFFFFFFF, 0x43F0000000000000},  // rounding carries out of 64 bits
      {0xFFFFFFFFFFFFFF7F, 0x43EFFFFFFFFFFFFF},  // rounds down at 56 bits
      {0x8000000000000080, 0x43E0000000000000},  // 56-bit tie to even: down
      {0x8000000000000780, 0x43E0000000000001},  // 56-bit tie carries into the kept bits
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DoubleBits(SignificandToDouble(c.significand)), c.bits) << std::hex << c.significand;
  }
}

// Numeric entry stops adding digits at 6553 x 2^48, so from there on every significand has 61
// bits or more. Its lowest bit then never changes the Double: the rounding to 56 bits drops it,
// a set bit only breaks a tie upward from an even kept value, whose three lowest bits then carry
// nowhere, and the cut to 53 bits drops those three. So no sticky bit is kept for the digits
// past the bound.
TEST(EntryRoundingTest, TheLowestBitOfASignificandPastTheBoundNeverReachesTheDouble) {
  constexpr std::uint64_t kBound = 0x1999000000000000;
  // Every width from 61 to 64 bits; the low 12 bits hold the dropped ones and the kept ones a
  // carry could reach, and take every value.
  const std::uint64_t highs[] = {kBound,
                                 0x1FFFFFFFFFFFF000,
                                 0x2000000000000000,
                                 0x5A5A5A5A5A5A5000,
                                 0x8000000000000000,
                                 0xFFFFFFFFFFFFF000};
  for (std::uint64_t high : highs) {
    for (std::uint64_t low = 0; low < 0x1000; low += 2) {
      const std::uint64_t significand = (high & ~std::uint64_t{0xFFF}) | low;
      ASSERT_EQ(DoubleBits(SignificandToDouble(significand)),
                DoubleBits(SignificandToDouble(significand | 1)))
          << std::hex << significand;
    }
  }
}

}  // namespace
}  // namespace torvanix
