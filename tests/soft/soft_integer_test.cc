// FRNDINT and FSCALE in software: against the x87 on random operands, with scales that
// carry values to the ends of the range, and on hand-worked ties and extremes.
#include <gtest/gtest.h>

#include <cstdlib>

#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

// Returns the 80-bit value of an integer, exact, plus fraction / 2^64 of a unit.
ExtendedBits FromInteger(std::int64_t value, std::uint64_t fraction = 0) {
  // The sign comes from value alone and the fraction extends the magnitude, so a negative value
  // moves away from zero: FromInteger(-1, 0x8000000000000000) is -1.5, not -0.5.
  const std::uint64_t magnitude = static_cast<std::uint64_t>(std::llabs(value));
  const std::uint16_t sign = value < 0 ? ExtendedFormat::kSignBit : 0;
  // Kept apart because __builtin_clzll is undefined for 0. A fraction of 2^63 has shift 0 and gets
  // the exponent of 2^-1, which makes 0.5; each further leading zero lowers the exponent by one.
  if (magnitude == 0) {
    if (fraction == 0) return {0, sign};
    const int shift = __builtin_clzll(fraction);
    return {fraction << shift,
            static_cast<std::uint16_t>(sign | (ExtendedFormat::kBias - 1 - shift))};
  }
  const int shift = __builtin_clzll(magnitude);
  // The fraction's top bits fill the room below the integer and the rest are cut off. For 3 with
  // an all-ones fraction, shift is 62: 0xC000000000000000 is joined by 0x3FFFFFFFFFFFFFFF, giving
  // all ones. A shift of 0 leaves no room, and shifting by 64 would be undefined.
  const std::uint64_t significand =
      (magnitude << shift) | (shift == 0 ? 0 : fraction >> (64 - shift));
  return {significand, static_cast<std::uint16_t>(sign | (ExtendedFormat::kBias + 63 - shift))};
}

#if TORVANIX_HAS_X87_REFERENCE
using soft_testing::OnX87;

TEST(SoftIntegerTest, RoundToIntegerMatchesTheUnit) {
  OperandSource source(31);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    ExtendedBits x = source.Any();
    if (source.Below(2) == 0) {  // magnitudes from 2^-2 to 2^65, where the fraction matters
      x.signExponent = static_cast<std::uint16_t>((x.signExponent & ExtendedFormat::kSignBit) |
                                                  (ExtendedFormat::kBias - 2 + source.Below(68)));
      // With these exponents a clear integer bit would make an unnormal, which is invalid and
      // would never reach the rounding.
      x.significand |= ExtendedFormat::kIntegerBit;
    }
    ASSERT_EQ(RoundToInteger(x), OnX87(x87::RoundToInteger, x)) << x;
  }
}

TEST(SoftIntegerTest, ScaleMatchesTheUnit) {
  OperandSource source(32);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits x = source.Any();
    ExtendedBits n = source.Any();
    const int exponent = (x.signExponent & ExtendedFormat::kExponentMask) - ExtendedFormat::kBias;
    const int choice = source.Below(4);
    if (choice == 0) n = FromInteger(source.Below(2000) - 1000, source.Bits());
    // For a normal x the scaled exponent runs from 16380 to 16385, on both sides of the largest,
    // 16383. The random fraction only lengthens n's magnitude, so truncation drops it again.
    if (choice == 1) n = FromInteger(16383 - exponent - 3 + source.Below(6), source.Bits());
    // Here it runs from -16452 to -16373: from below half the smallest denormal, 2^-16446, up into
    // the normal numbers.
    if (choice == 2) n = FromInteger(-16382 - exponent - 70 + source.Below(80), source.Bits());
    const ExtendedBits expected = OnX87(x87::Scale, x, n);
    ASSERT_EQ(Scale(x, n), expected) << x << " scaled by " << n;
  }
}
#endif

TEST(SoftIntegerTest, RoundToIntegerTiesGoToEven) {
  const struct {
    // 2^63 - 1/2 lies between the odd 2^63 - 1 and the even 2^63, so it goes up and the all-ones
    // significand carries into the next exponent. At exponent 63 the last bit weighs 1, which
    // leaves no fraction to round.
    ExtendedBits x, expected;
  } cases[] = {
      {FromInteger(0, 0x8000000000000000), {0, 0}},                            // 0.5 to 0
      {FromInteger(0, 0x8000000000000001), FromInteger(1)},                    // just above
      {FromInteger(-1, 0x8000000000000000), FromInteger(-2)},                  // -1.5 to -2
      {FromInteger(2, 0x8000000000000000), FromInteger(2)},                    // 2.5 to 2
      {FromInteger(-3, 0x7FFFFFFFFFFFFFFF), FromInteger(-3)},                  // just below
      {{0x8000000000000000, 0xBFFD}, {0, 0x8000}},                             // -0.25 to -0
      {{0xFFFFFFFFFFFFFFFF, 0x3FFF + 62}, {0x8000000000000000, 0x3FFF + 63}},  // 2^63 - 1/2
      {{0xFFFFFFFFFFFFFFFF, 0x3FFF + 63}, {0xFFFFFFFFFFFFFFFF, 0x3FFF + 63}},  // an integer
      {{0x8000000000000001, 0x0000}, {0, 0}},                                  // pseudo-denormal
      {{0xC000000000000001, 0x8000}, {0, 0x8000}},                             // pseudo-denormal
  };
  for (const auto& c : cases) EXPECT_EQ(RoundToInteger(c.x), c.expected) << c.x;
}

TEST(SoftIntegerTest, ScaleTruncatesItsExponentAndReachesBothEnds) {
  const ExtendedBits one = FromInteger(1), infinity{0x8000000000000000, 0x7FFF};
  const ExtendedBits largest{0xFFFFFFFFFFFFFFFF, 0x7FFE}, smallest{1, 0};
  const struct {
    // The scale 32767 - 16383 + 16445 - 1 is 32828, which takes 2^-16445 to 2^16383, the top
    // exponent, in one step. The other way, largest by 2^-32768 is 2^61 - 1/8 units of the
    // smallest denormal and rounds to 2^61, or 0x2000000000000000.
    ExtendedBits x, n, expected;
  } cases[] = {
      {one, FromInteger(3, 0xFFFFFFFFFFFFFFFF), FromInteger(8)},                 // 3.999... is 3
      {one, FromInteger(-3, 0xFFFFFFFFFFFFFFFF), {0x8000000000000000, 0x3FFC}},  // -3.999...
      {one, {0x8000000000000000, 0x3FFE}, one},                                  // 0.5 is 0
      {largest, FromInteger(1), infinity},                                       // overflow
      {largest, FromInteger(-32768), {0x2000000000000000, 0x0000}},              // to a denormal
      {smallest, FromInteger(32767 - 16383 + 16445 - 1), {0x8000000000000000, 0x7FFE}},
      {smallest, FromInteger(-1), {0, 0}},                             // half of it: to 0
      {{3, 0}, FromInteger(-1), {2, 0}},                               // 1.5 of it: to 2
      {one, {0x8000000000000000, 0x3FFF + 16383}, infinity},           // a huge scale
      {ChangeSign(one), ChangeSign(infinity), {0, 0x8000}},            // by -inf: -0
      {{0, 0}, infinity, {0xC000000000000000, 0xFFFF}},                // 0 by +inf: invalid
      {infinity, ChangeSign(infinity), {0xC000000000000000, 0xFFFF}},  // inf by -inf: invalid
      {{0, 0x8000}, FromInteger(5000), {0, 0x8000}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scale(c.x, c.n), c.expected) << c.x << " by " << c.n;
}

}  // namespace
}  // namespace torvanix::soft
