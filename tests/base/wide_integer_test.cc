// The 128-bit integer against arithmetic worked out by hand from 32-bit pieces, so that the
// native and the two-halves forms are held to the same results.
#include <gtest/gtest.h>

#include <random>

#include "base/wide_integer.h"

namespace torvanix {
namespace {

// The product of two 64-bit numbers from their 32-bit halves, as four 64-bit words' sum.
UInt128 ProductByHand(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t pieces[4] = {(a & 0xFFFFFFFF) * (b & 0xFFFFFFFF),
                                   (a & 0xFFFFFFFF) * (b >> 32), (a >> 32) * (b & 0xFFFFFFFF),
                                   (a >> 32) * (b >> 32)};
  return UInt128(pieces[0]) + (UInt128(pieces[1]) << 32) + (UInt128(pieces[2]) << 32) +
         (UInt128(pieces[3]) << 64);
}

TEST(UInt128Test, ProductsShiftsAndCarriesAgreeWithTheirPieces) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t a = random() >> (random() % 64), b = random() >> (random() % 64);
    const UInt128 product = UInt128::MultiplyFull(a, b);
    ASSERT_EQ(product, ProductByHand(a, b)) << a << " * " << b;
    const int shift = static_cast<int>(random() % 128);
    ASSERT_EQ((product << shift) >> shift, product & (~UInt128() >> shift)) << shift;
    ASSERT_EQ(product - UInt128(a) + UInt128(a), product);
    std::uint64_t remainder = 0;
    const std::uint64_t divisor = b | 1;
    const UInt128 quotient = DivideWithRemainder(product, divisor, remainder);
    ASSERT_LT(remainder, divisor);
    ASSERT_EQ(quotient * UInt128(divisor) + UInt128(remainder), product);
  }
}

TEST(UInt128Test, HighProductOfAllOnesAndLeadingZeros) {
  const UInt128 allOnes = ~UInt128();
  // (2^128 - 1)^2 = 2^256 - 2^129 + 1: its top half is 2^128 - 2.
  EXPECT_EQ(MultiplyHigh(allOnes, allOnes), allOnes - UInt128(1));
  EXPECT_EQ(MultiplyHigh(UInt128(1, 0), UInt128(1, 0)), UInt128(1));
  EXPECT_EQ(UInt128().CountLeadingZeros(), 128);
  EXPECT_EQ(UInt128(1).CountLeadingZeros(), 127);
  EXPECT_EQ(UInt128(1, 0).CountLeadingZeros(), 63);
  EXPECT_LT(UInt128(0, ~0ULL), UInt128(1, 0));
}

}  // namespace
}  // namespace torvanix
