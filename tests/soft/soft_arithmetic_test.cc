// FADD, FSUB, FMUL, FDIV and FSQRT in software: bit for bit against the machine's x87 on
// random operands of every class, and on hand-worked cases at the rounding boundaries.
#include <gtest/gtest.h>

#include "base/wide_integer.h"
#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

#if TORVANIX_HAS_X87_REFERENCE
using soft_testing::OnX87;

using SoftBinary = ExtendedBits (*)(ExtendedBits, ExtendedBits);
using UnitBinary = x87::Extended (*)(x87::Extended, x87::Extended);

// Runs softOperation and the unit's instruction on the same random pairs, and stops at the
// first pair whose results differ in any of their 80 bits.
void ExpectSameAsUnit(const char* name, SoftBinary softOperation, UnitBinary unitOperation,
                      std::uint64_t seed) {
  OperandSource source(seed);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits a = source.Any();
    const ExtendedBits b = source.Near(a);
    const ExtendedBits expected = OnX87(unitOperation, a, b);
    ASSERT_EQ(softOperation(a, b), expected) << a << " " << name << " " << b;
  }
}

TEST(SoftArithmeticTest, AddMatchesTheUnit) {
  ExpectSameAsUnit("+", Add, x87::Add, 1);
}
TEST(SoftArithmeticTest, SubtractMatchesTheUnit) {
  ExpectSameAsUnit("-", Subtract, x87::Subtract, 2);
}
TEST(SoftArithmeticTest, MultiplyMatchesTheUnit) {
  ExpectSameAsUnit("*", Multiply, x87::Multiply, 3);
}
TEST(SoftArithmeticTest, DivideMatchesTheUnit) {
  ExpectSameAsUnit("/", Divide, x87::Divide, 4);
}

TEST(SoftArithmeticTest, SquareRootMatchesTheUnit) {
  OperandSource source(5);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    ExtendedBits x = source.Any();
    if (source.Below(4) != 0) x.signExponent &= ExtendedFormat::kExponentMask;  // mostly positive
    const ExtendedBits expected = OnX87(x87::SquareRoot, x);
    ASSERT_EQ(SquareRoot(x), expected) << "sqrt " << x;
  }
}

// The roots of exact squares and of their neighbours, where the remainder is 0 or tiny.
TEST(SoftArithmeticTest, SquareRootOfSquaresAndNeighboursMatchesTheUnit) {
  OperandSource source(6);
  const int samples = testing::SampleCount(20000, 500000);
  for (int i = 0; i < samples; ++i) {
    const std::uint64_t root = source.Bits() | 0x80000000;
    const UInt128 square =
        UInt128::MultiplyFull(root, root) + UInt128(source.Below(3)) - UInt128(1);
    const int shift = square.CountLeadingZeros();
    const UInt128 normalized = square << shift;
    const int exponent = 0x3FFF + 63 - shift + source.Below(2);
    ExtendedBits x{normalized.High(), static_cast<std::uint16_t>(exponent)};
    const ExtendedBits expected = OnX87(x87::SquareRoot, x);
    ASSERT_EQ(SquareRoot(x), expected) << "sqrt " << x;
  }
}
#endif

// Cases worked by hand, so that they hold on a machine without an x87 as well.
TEST(SoftArithmeticTest, HardCasesRoundAsWorkedOut) {
  const ExtendedBits one{0x8000000000000000, 0x3FFF}, two{0x8000000000000000, 0x4000};
  const ExtendedBits halfUlp{0x8000000000000000, 0x3FFF - 64};  // 2^-64, half of it
  const ExtendedBits oddOne{0x8000000000000001, 0x3FFF};        // 1 + 2^-63
  const ExtendedBits largest{0xFFFFFFFFFFFFFFFF, 0x7FFE};
  const ExtendedBits smallestNormal{0x8000000000000000, 0x0001};
  const ExtendedBits three{0xC000000000000000, 0x4000};
  const struct {
    ExtendedBits (*operation)(ExtendedBits, ExtendedBits);
    ExtendedBits a, b, expected;
  } cases[] = {
      {Add, one, halfUlp, one},                                  // tie to even: down
      {Add, oddOne, halfUlp, {0x8000000000000002, 0x3FFF}},      // tie to even: up
      {Add, one, {0x8000000000000001, 0x3FFF - 64}, oddOne},     // just above the tie
      {Subtract, one, {0x8000000000000000, 0x3FFF - 200}, one},  // far below: sticky
      {Subtract, two, {0x8000000000000000, 0x3FFF - 63}, {0xFFFFFFFFFFFFFFFF, 0x3FFF}},  // exact
      {Subtract, two, {0x8000000000000000, 0x3FFF - 66}, two},  // 7/8 of a unit: up
      {Subtract, one, one, {0, 0x0000}},                        // exact zero is +0
      {Add, {0, 0x8000}, {0, 0x8000}, {0, 0x8000}},             // -0 + -0
      {Add, largest, {0x8000000000000000, 0x7FFE - 64}, {0x8000000000000000, 0x7FFF}},
      {Add, largest, {0xFFFFFFFFFFFFFFFF, 0x7FFE - 65}, largest},             // just below the tie
      {Subtract, smallestNormal, {1, 0x0000}, {0x7FFFFFFFFFFFFFFF, 0x0000}},  // into denormals
      {Multiply, smallestNormal, {0x8000000000000000, 0x3FFE}, {0x4000000000000000, 0}},
      {Multiply, {0xC000000000000000, 0x0001}, {0x8000000000000000, 0x3FFF - 64}, {1, 0}},  // 1.5
      {Multiply, oddOne, oddOne, {0x8000000000000002, 0x3FFF}},  // 1 + 2^-62 + 2^-126
      {Multiply, largest, two, {0x8000000000000000, 0x7FFF}},
      {Divide, one, three, {0xAAAAAAAAAAAAAAAB, 0x3FFD}},
      {Divide, two, three, {0xAAAAAAAAAAAAAAAB, 0x3FFE}},
      {Divide, one, {0, 0x8000}, {0x8000000000000000, 0xFFFF}},  // 1 / -0 = -inf
      {Divide, {0, 0}, {0, 0}, {0xC000000000000000, 0xFFFF}},    // 0 / 0: default NaN
      {Divide, smallestNormal, largest, {0, 0}},                 // far below: to 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.operation(c.a, c.b), c.expected) << c.a << " and " << c.b;
  }
  EXPECT_EQ(SquareRoot({0x8000000000000000, 0x4000}), (ExtendedBits{0xB504F333F9DE6484, 0x3FFF}));
  EXPECT_EQ(SquareRoot({0, 0x8000}), (ExtendedBits{0, 0x8000}));
  EXPECT_EQ(SquareRoot({1, 0x8000}), (ExtendedBits{0xC000000000000000, 0xFFFF}));
  EXPECT_EQ(SquareRoot({1, 0x0000}), (ExtendedBits{0xB504F333F9DE6484, 0x3FFF - 8223}));
}

// A whole Double operation rounds twice: 1 + (2^-53 + 2^-105) is first 1 + 2^-53 in 64 bits,
// a tie at Double's last place, which goes to the even 1 rather than up to 1 + 2^-52.
TEST(SoftArithmeticTest, WholeDoubleOperationRoundsTwice) {
  const ExtendedBits sum = Add(LoadDouble(0x3FF0000000000000), LoadDouble(0x3CA0000000000001));
  EXPECT_EQ(sum, (ExtendedBits{0x8000000000000400, 0x3FFF}));
  EXPECT_EQ(StoreDouble(sum), 0x3FF0000000000000U);
  const ExtendedBits above = Add(LoadDouble(0x3FF0000000000000), LoadDouble(0x3CA0040000000000));
  EXPECT_EQ(StoreDouble(above), 0x3FF0000000000001U);  // 2^-53 + 2^-63 is kept: up
}

}  // namespace
}  // namespace torvanix::soft
