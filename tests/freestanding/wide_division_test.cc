// The 64-bit division against this machine's own, on the edges of both halves and a table of
// random operands of every width.
#include "freestanding/wide_division.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace torvanix {
namespace {

void ExpectSameAsNative(std::uint64_t dividend, std::uint64_t divisor) {
  std::uint64_t remainder = 0;
  EXPECT_EQ(DivideWide(dividend, divisor, remainder), dividend / divisor)
      << dividend << " / " << divisor;
  EXPECT_EQ(remainder, dividend % divisor) << dividend << " % " << divisor;
}

TEST(WideDivisionTest, DividesAsThisMachineDoes) {
  const std::vector<std::uint64_t> edges = {1,
                                            2,
                                            3,
                                            7,
                                            10,
                                            0xFFFF,
                                            0x10000,
                                            0xFFFFFFFF,
                                            0x100000000,
                                            0x100000001,
                                            0x7FFFFFFFFFFFFFFF,
                                            0x8000000000000000,
                                            0xFFFFFFFFFFFFFFFE,
                                            0xFFFFFFFFFFFFFFFF};
  for (const std::uint64_t dividend : edges) {
    for (const std::uint64_t divisor : edges) ExpectSameAsNative(dividend, divisor);
    ExpectSameAsNative(dividend, 10);
  }
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t dividend = random() >> (random() % 64);
    const std::uint64_t divisor = (random() >> (random() % 64)) | 1;
    ExpectSameAsNative(dividend, divisor);
    ExpectSameAsNative(0, divisor);
  }
}

}  // namespace
}  // namespace torvanix
