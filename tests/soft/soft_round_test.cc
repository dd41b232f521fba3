// The shared working form: classification, unpacking and the one rounding to 80 bits,
// against values worked out by hand at the edges of the format.
#include <gtest/gtest.h>

#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// The top bit of the 128 has the weight 2^exponent. The high word lines up with the 64 bits an
// 80-bit value keeps, so the low word is what rounding drops.
constexpr UInt128 kOne = UInt128(0x8000000000000000, 0);  // 1.0 with exponent 0

TEST(SoftRoundTest, ClassifiesEveryKindOfEncoding) {
  const struct {
    // Significand first, then the word of sign and exponent. Some rows set the sign bit, 0x8000,
    // which must not change the class.
    ExtendedBits bits;
    ExtendedClass kind;
  } cases[] = {
      {{0x0000000000000000, 0x8000}, ExtendedClass::Zero},
      {{0x0000000000000001, 0x0000}, ExtendedClass::Denormal},
      {{0x8000000000000000, 0x0000}, ExtendedClass::PseudoDenormal},
      {{0x8000000000000000, 0x3FFF}, ExtendedClass::Normal},
      {{0xFFFFFFFFFFFFFFFF, 0xFFFE}, ExtendedClass::Normal},
      {{0x8000000000000000, 0xFFFF}, ExtendedClass::Infinity},
      {{0x8000000000000001, 0x7FFF}, ExtendedClass::NaN},
      {{0xC000000000000000, 0xFFFF}, ExtendedClass::NaN},
      {{0x4000000000000000, 0x3FFF}, ExtendedClass::Unsupported},  // unnormal
      {{0x0000000000000000, 0x0001}, ExtendedClass::Unsupported},  // unnormal zero
      {{0x0000000000000000, 0x7FFF}, ExtendedClass::Unsupported},  // pseudo-infinity
      {{0x4000000000000000, 0x7FFF}, ExtendedClass::Unsupported},  // pseudo-NaN
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Classify(c.bits), c.kind)
        << std::hex << c.bits.signExponent << " " << c.bits.significand;
  }
}

TEST(SoftRoundTest, UnpackNormalizesDenormalsAndReadsPseudoDenormalsAsExponentOne) {
  // An exponent field of 0 counts as 1, so the lone bit 0 is worth 2^(1 - 16383 - 63) = 2^-16445.
  // Moving it up 63 places to the top takes the exponent from -16382 to -16445.
  const Operand smallest = Unpack({0x0000000000000001, 0x8000});
  EXPECT_TRUE(smallest.value.negative);
  EXPECT_EQ(smallest.value.exponent, -16445);
  EXPECT_EQ(smallest.value.significand, kOne);
  // The integer bit is already set, so nothing is shifted and the exponent stays 1 - 16383 =
  // -16382.
  const Operand pseudo = Unpack({0x8000000000000001, 0x0000});
  EXPECT_EQ(pseudo.value.exponent, -16382);
  EXPECT_EQ(pseudo.value.significand, UInt128(0x8000000000000001, 0));
  EXPECT_EQ(Unpack({0x8000000000000000, 0x3FFF}).value.exponent, 0);
}

// Below -16382 fewer bits are kept, and rounding must happen once, at the denormal's last place.
// At -16446 the value kOne with its lowest bit set is just over half the smallest denormal and
// gives 1; rounding to 64 bits first would lose that bit and leave a tie that goes to 0.
TEST(SoftRoundTest, RoundsToNearestEvenAcrossTheWholeRange) {
  const UInt128 half = UInt128(0, 0x8000000000000000);  // half a unit in the 64th bit
  // Rounding this up carries out of the 64 kept bits: the significand becomes 0x8000000000000000
  // and the exponent rises by one.
  const UInt128 allOnes = ~UInt128();
  const struct {
    bool negative;
    // The weight of bit 127, even when that bit is clear: UInt128(1) with 127 is 2^(127 - 127) =
    // 1.
    int exponent;
    UInt128 significand;
    // Stands for a nonzero rest below the 128 bits. It only lifts a value above a tie: kOne | half
    // ends in 0 without it and in 1 with it.
    bool sticky;
    ExtendedBits expected;
  } cases[] = {
      {false, 0, kOne, false, {0x8000000000000000, 0x3FFF}},
      {false, 0, kOne | half, false, {0x8000000000000000, 0x3FFF}},  // tie, even kept
      {false, 0, kOne | UInt128(1, 0) | half, false, {0x8000000000000002, 0x3FFF}},  // tie up
      {false, 0, kOne | half, true, {0x8000000000000001, 0x3FFF}},             // sticky breaks it
      {true, 0, allOnes, false, {0x8000000000000000, 0xC000}},                 // carry out: -2
      {false, 127, UInt128(1), false, {0x8000000000000000, 0x3FFF}},           // unnormalized
      {false, 16383, UInt128(~0ULL, 0), false, {0xFFFFFFFFFFFFFFFF, 0x7FFE}},  // largest
      {false, 16383, allOnes, false, {0x8000000000000000, 0x7FFF}},            // rounds past it
      {true, 16384, kOne, false, {0x8000000000000000, 0xFFFF}},
      {false, -16382, kOne, false, {0x8000000000000000, 0x0001}},     // smallest normal
      {false, -16383, kOne, false, {0x4000000000000000, 0x0000}},     // denormal
      {false, -16383, allOnes, false, {0x8000000000000000, 0x0001}},  // carries to normal
      {false, -16445, kOne, false, {0x0000000000000001, 0x0000}},     // smallest denormal
      {false, -16445, kOne | (kOne >> 1), false, {0x0000000000000002, 0x0000}},  // odd tie
      {false, -16444, kOne | (kOne >> 2), false, {0x0000000000000002, 0x0000}},  // even tie
      {true, -16446, kOne, false, {0x0000000000000000, 0x8000}},                 // tie to zero
      {true, -16446, kOne, true, {0x0000000000000001, 0x8000}},
      {false, -16446, kOne | UInt128(1), false, {0x0000000000000001, 0x0000}},  // low bit sticky
      {false, -16447, allOnes, true, {0x0000000000000000, 0x0000}},
      {true, 5, UInt128(), false, {0x0000000000000000, 0x8000}},
  };
  for (const auto& c : cases) {
    const ExtendedBits rounded = RoundToExtended({c.negative, c.exponent, c.significand, c.sticky});
    EXPECT_EQ(rounded, c.expected)
        << c.exponent << " " << std::hex << c.significand.High() << " " << c.significand.Low()
        << " -> " << rounded.signExponent << " " << rounded.significand;
  }
}

TEST(SoftRoundTest, NaNPickPrefersTheLargerPayloadThenThePositiveSign) {
  const ExtendedBits quietOne{0xC000000000000001, 0xFFFF}, quietTwo{0xC000000000000002, 0xFFFF};
  const ExtendedBits signallingTwo{0x8000000000000002, 0x7FFF}, one{0x8000000000000000, 0x3FFF};
  EXPECT_EQ(PropagateNaN(quietOne, quietTwo), quietTwo);
  // The significands are compared as they came, before quieting: 0x8000000000000002 loses to
  // 0xC000000000000001, though quieted it would be the larger.
  EXPECT_EQ(PropagateNaN(signallingTwo, quietOne), quietOne);
  // An operand that is no NaN drops out, and the signalling NaN comes back quiet, with bit 62 set.
  EXPECT_EQ(PropagateNaN(one, signallingTwo), (ExtendedBits{0xC000000000000002, 0x7FFF}));
  // Equal significands leave the choice to the sign, whichever operand comes first.
  EXPECT_EQ(PropagateNaN(quietOne, {0xC000000000000001, 0x7FFF}),
            (ExtendedBits{0xC000000000000001, 0x7FFF}));
  // With both signs negative the result stays negative.
  EXPECT_EQ(PropagateNaN(quietOne, quietOne), quietOne);
}

}  // namespace
}  // namespace torvanix::soft
