// The bit-level roundings of numeric entry, checked against the machine's own conversion.
#include "entry/entry_rounding.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace torvanix {
namespace {

TEST(EntryRoundingTest, RoundToSingleMatchesRoundToNearestEvenAtEveryBoundary) {
  const std::uint64_t patterns[] = {
      0x0000000000000000, 0x8000000000000000,  // zeros keep their sign
      0x0000000000000001,                      // a Double subnormal
      0x36A0000000000000, 0x3690000000000000,  // 2^-149, and half of it (a tie, to zero)
      0x3690000000000001, 0xB690000000000001,  // just above that half
      0x380FFFFFF0000000,                      // rounds from subnormal up to 2^-126
      0x3FF0000010000000, 0x3FF0000030000000,  // ties below and above an odd unit
      0x47EFFFFFE0000000, 0x47EFFFFFDFFFFFFF,  // the top Single plus half a unit, and less
      0x7FE0000000000000, 0x7FF0000000000000, 0xFFF0000000000000,
  };
  for (std::uint64_t pattern : patterns) {
    const Double value = DoubleFromBits(pattern);
    EXPECT_EQ(SingleBits(RoundToSingle(value)), SingleBits(static_cast<Single>(value)))
        << std::hex << pattern;
  }
}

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

}  // namespace
}  // namespace torvanix
