// The 128-bit integer against arithmetic worked out by hand from 32-bit pieces, so that the
// native and the two-halves forms are held to the same results.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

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

// The quotient and remainder by the definition, one bit at a time: the rest doubles and takes
// the dividend's next bit, and wherever it reaches the divisor, the divisor is taken from it
// and the quotient's bit is 1.
UInt128 DivideBitByBit(UInt128 a, std::uint64_t divisor, std::uint64_t& remainder) {
  UInt128 quotient, rest;
  for (int bit = 127; bit >= 0; --bit) {
    rest = (rest << 1) | ((a >> bit) & UInt128(1));
    quotient <<= 1;
    if (rest >= UInt128(divisor)) {
      rest -= UInt128(divisor);
      quotient = quotient | UInt128(1);
    }
  }
  remainder = rest.Low();
  return quotient;
}

// A 128-bit number in hexadecimal, high word first.
std::string Hex(UInt128 x) {
  char text[40];
  std::snprintf(text, sizeof text, "%016llX:%016llX", static_cast<unsigned long long>(x.High()),
                static_cast<unsigned long long>(x.Low()));
  return text;
}

// Divides a by divisor both ways; the failure names the operands and both results.
testing::AssertionResult DividesAsDefined(UInt128 a, std::uint64_t divisor) {
  std::uint64_t remainder = 0, expectedRemainder = 0;
  const UInt128 quotient = DivideWithRemainder(a, divisor, remainder);
  const UInt128 expected = DivideBitByBit(a, divisor, expectedRemainder);
  if (quotient == expected && remainder == expectedRemainder) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << Hex(a) << " / " << Hex(divisor) << " gives " << Hex(quotient) << " rest "
         << Hex(remainder) << ", not " << Hex(expected) << " rest " << Hex(expectedRemainder);
}

// Divisors small, about one digit, either side of normalized, normalized with a high digit of
// 2^31 (where a digit's first estimate is furthest off) and so once shifted, with a low digit
// of 0 or 1, and the largest; against dividends of one word, either side of 2^64, the largest
// with a 64-bit quotient, quotients above 64 bits, and exact multiples (remainder 0) and
// their neighbours (remainder divisor - 1).
TEST(UInt128Test, DivisionAgreesWithTheBitwiseDefinitionAtTheEdges) {
  const std::uint64_t divisors[] = {1,
                                    2,
                                    3,
                                    10,
                                    0xFFFFFFFF,
                                    0x100000000,
                                    0x100000001,
                                    0x7FFFFFFFFFFFFFFF,
                                    0x8000000000000000,
                                    0x8000000000000001,
                                    0x80000000FFFFFFFF,
                                    0x40000000FFFFFFFF,
                                    0xFFFFFFFF00000000,
                                    0xFFFFFFFF00000001,
                                    0xFFFFFFFFFFFFFFFE,
                                    0xFFFFFFFFFFFFFFFF};
  for (const std::uint64_t divisor : divisors) {
    const UInt128 dividends[] = {UInt128(),
                                 UInt128(1),
                                 UInt128(divisor - 1),
                                 UInt128(divisor),
                                 UInt128(~0ULL),
                                 UInt128(1, 0),
                                 UInt128(divisor - 1, ~0ULL),
                                 UInt128(divisor, 0),
                                 UInt128(0x8000000000000000, 0),
                                 UInt128(0x7FFFFFFFFFFFFFFF, 0xFFFFFFFF00000000),
                                 ~UInt128(),
                                 UInt128::MultiplyFull(divisor, ~0ULL),
                                 UInt128::MultiplyFull(divisor, 0x8000000000000000) - UInt128(1),
                                 UInt128::MultiplyFull(divisor, 0xFFFFFFFF) + UInt128(divisor - 1)};
    for (const UInt128& a : dividends) ASSERT_TRUE(DividesAsDefined(a, divisor));
  }
}

// Random divisors of every length, over dividends of every length and dividends built as
// quotient x divisor + remainder, whose quotients and remainders are of every size.
TEST(UInt128Test, DivisionAgreesWithTheBitwiseDefinitionOnRandomOperands) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t divisor = random() >> (random() % 64);
    if (random() % 8 == 0) divisor = (0x80000000FFFFFFFF - (random() >> 33)) >> (random() % 64);
    if (divisor == 0) divisor = 1;
    const int length = static_cast<int>(random() % 129);
    const UInt128 any = length == 0 ? UInt128() : UInt128(random(), random()) >> (128 - length);
    ASSERT_TRUE(DividesAsDefined(any, divisor));
    const std::uint64_t quotient = random() >> (random() % 64);
    const std::uint64_t rest = random() % 4 == 0 ? 0 : random() % divisor;
    ASSERT_TRUE(
        DividesAsDefined(UInt128::MultiplyFull(quotient, divisor) + UInt128(rest), divisor));
  }
}

// The division stays a constant expression in both forms: 3 x 2^64 + 7 is twice
// 2^64 + 2^63 + 3, and 1 over.
constexpr bool DividesAtCompileTime() {
  std::uint64_t remainder = 0;
  const UInt128 quotient = DivideWithRemainder(UInt128(3, 7), 2, remainder);
  return quotient == UInt128(1, 0x8000000000000003) && remainder == 1;
}
static_assert(DividesAtCompileTime());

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
