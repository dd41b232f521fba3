// One FPREM step in software: result and C2 against the x87's single step on random
// operands (a partial step's size is the maker's, so there the x87's must be one of the
// sizes the manuals allow); the repeated steps against the x87's complete remainder; and
// remainders of huge quotients and of steps of a given size worked out by hand.
#include <gtest/gtest.h>

#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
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

// Returns true when value is a partial step of a by divisor of some size the manuals allow.
bool IsAllowedPartialStep(ExtendedBits value, ExtendedBits a, ExtendedBits divisor) {
  for (int bits = kFewestPartialStepBits; bits <= kMostPartialStepBits; ++bits) {
    bool incomplete = false;
    if (PartialRemainderWithStep(a, divisor, bits, incomplete) == value) return true;
  }
  return false;
}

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
    const ExtendedBits ours = PartialRemainder(a, divisor, incomplete);
    ASSERT_EQ(incomplete, unitIncomplete) << a << " rem " << divisor;
    if (incomplete) {
      ASSERT_TRUE(IsAllowedPartialStep(expected, a, divisor)) << a << " rem " << divisor;
    } else {
      ASSERT_EQ(ours, expected) << a << " rem " << divisor;
    }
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

// The ones from 2^36 to 2^99 by 1: a step of N quotient bits leaves the ones below 2^(99 -
// N), 2^(99 - N) - 2^36, with C2 set; the unit's own N is 32 + 99 mod 32 = 35.
TEST(SoftRemainderTest, AStepOfAGivenSizeLeavesTheOnesBelowIt) {
  const ExtendedBits a{0xFFFFFFFFFFFFFFFF, 0x3FFF + 99};
  const struct {
    int bits;
    ExtendedBits expected;
  } cases[] = {
      {32, {0xFFFFFFFFFFFFFFFF << 33, 0x3FFF + 66}},  // 2^67 - 2^36: 31 ones
      {35, {0xFFFFFFFFFFFFFFFF << 36, 0x3FFF + 63}},
      {62, {0x8000000000000000, 0x3FFF + 36}},  // 2^37 - 2^36
      {63, {0, 0x0000}},                        // nothing below 2^36 is left
      {31, {0xFFFFFFFFFFFFFFFF << 32, 0x3FFF + 67}},
  };
  for (const auto& c : cases) {
    bool incomplete = false;
    EXPECT_EQ(PartialRemainderWithStep(a, PowerOfTwo(0), c.bits, incomplete), c.expected) << c.bits;
    EXPECT_TRUE(incomplete) << c.bits;
  }
  bool incomplete = false;
  EXPECT_EQ(PartialRemainder(a, PowerOfTwo(0), incomplete), cases[1].expected);
  // Less than 64 binades apart the step is complete, whatever size it is given.
  EXPECT_EQ(PartialRemainderWithStep(PowerOfTwo(63), PowerOfTwo(0), 40, incomplete),
            (ExtendedBits{0, 0x0000}));
  EXPECT_FALSE(incomplete);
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
