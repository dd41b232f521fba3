// One FPREM step in software: result and C2 against the x87's single step on random
// operands, partial steps included; the repeated steps against the x87's complete remainder;
// and remainders of huge quotients worked out by hand.
#include <gtest/gtest.h>

#include "fpu/soft_extended.h"
#include "soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

// Returns the remainder of a by divisor with every step taken, and the number of steps.
ExtendedBits CompleteRemainder(ExtendedBits a, ExtendedBits divisor, int& steps) {
  bool incomplete = true;
  for (steps = 0; incomplete; ++steps) a = PartialRemainder(a, divisor, incomplete);
  return a;
}

// A power of two as an 80-bit value.
constexpr ExtendedBits PowerOfTwo(int exponent) {
  return {0x8000000000000000, static_cast<std::uint16_t>(ExtendedFormat::kBias + exponent)};
}

#if TORVANIX_HAS_X87_REFERENCE
using soft_testing::FromLongDouble;
using soft_testing::ToLongDouble;

TEST(SoftRemainderTest, OneStepAndItsC2MatchTheUnit) {
  OperandSource source(41);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits a = source.Any();
    const ExtendedBits divisor = source.Near(a);
    bool unitIncomplete = false, incomplete = false;
    x87::Reset();
    const ExtendedBits expected = FromLongDouble(
        x87::PartialRemainder(ToLongDouble(a), ToLongDouble(divisor), unitIncomplete));
    ASSERT_EQ(PartialRemainder(a, divisor, incomplete), expected) << a << " rem " << divisor;
    ASSERT_EQ(incomplete, unitIncomplete) << a << " rem " << divisor;
  }
}

TEST(SoftRemainderTest, RepeatedStepsMatchTheUnitsCompleteRemainder) {
  OperandSource source(42);
  const int samples = testing::SampleCount(10000, 200000);
  for (int i = 0; i < samples; ++i) {
    // Exponents up to 3000 apart: up to a hundred partial steps.
    const ExtendedBits divisor = source.Any(false);
    ExtendedBits a = source.Near(divisor, false);
    const int exponent =
        (divisor.signExponent & ExtendedFormat::kExponentMask) + source.Below(3000);
    if (exponent < 0x7FFF && source.Below(2) == 0) {
      a.signExponent =
          static_cast<std::uint16_t>((a.signExponent & ExtendedFormat::kSignBit) | exponent);
    }
    int steps = 0;
    const ExtendedBits expected = soft_testing::OnX87(x87::Remainder, a, divisor);
    ASSERT_EQ(CompleteRemainder(a, divisor, steps), expected) << a << " rem " << divisor;
  }
}
#endif

TEST(SoftRemainderTest, PartialStepsLeaveAMultipleOf32Binades) {
  // 2^100 by 3: 99 binades apart, so N = 32 + 99 mod 32 = 35 are reduced and 64 are left:
  // 2^100 mod (3 x 2^64) = 2^64 (2^36 mod 3) = 2^64; the next step completes: 2^64 mod 3 = 1.
  const ExtendedBits three{0xC000000000000000, 0x4000};
  bool incomplete = false;
  const ExtendedBits first = PartialRemainder(PowerOfTwo(100), three, incomplete);
  EXPECT_EQ(first, PowerOfTwo(64));
  EXPECT_TRUE(incomplete);
  EXPECT_EQ(PartialRemainder(first, three, incomplete), PowerOfTwo(0));
  EXPECT_FALSE(incomplete);
  // The unit's step on these two, 64 binades apart: 32 reduced, a multiple of 2^32 left.
  EXPECT_EQ(PartialRemainder({0xFFFFFFFFFFFFFFFF, 0x3FFF + 64}, PowerOfTwo(0), incomplete),
            (ExtendedBits{0xFFFFFFFE00000000, 0x3FFF + 31}));
  EXPECT_TRUE(incomplete);
}

TEST(SoftRemainderTest, HugeQuotientsGiveTheExactRemainder) {
  // 2^k mod 3 is 1 for even k and 2 for odd k; 2^k mod 7 cycles through 1, 2, 4.
  const ExtendedBits three{0xC000000000000000, 0x4000}, seven{0xE000000000000000, 0x4001};
  const struct {
    int exponent;
    ExtendedBits divisor, expected;
  } cases[] = {
      {16000, three, PowerOfTwo(0)},
      {16001, three, PowerOfTwo(1)},
      {16383, seven, PowerOfTwo(16383 % 3)},
      {-16000, three, PowerOfTwo(-16000)},  // already below the divisor
  };
  for (const auto& c : cases) {
    int steps = 0;
    EXPECT_EQ(CompleteRemainder(PowerOfTwo(c.exponent), c.divisor, steps), c.expected)
        << c.exponent;
  }
  bool incomplete = true;
  EXPECT_EQ(PartialRemainder(PowerOfTwo(5), PowerOfTwo(5), incomplete), (ExtendedBits{0, 0}));
  EXPECT_EQ(PartialRemainder(ChangeSign(PowerOfTwo(5)), PowerOfTwo(2), incomplete),
            (ExtendedBits{0, 0x8000}));
  EXPECT_EQ(PartialRemainder(PowerOfTwo(5), {0, 0}, incomplete),
            (ExtendedBits{0xC000000000000000, 0xFFFF}));
}

}  // namespace
}  // namespace torvanix::soft
