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

}  // namespace
}  // namespace torvanix
