// Numeric entry: the stored bits of typed numbers, and where each number ends.
#include "entry/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "fpu/float_unit.h"
#include "support/float_units.h"

namespace torvanix {
namespace {

constexpr Precision S = Precision::Single;
constexpr Precision D = Precision::Double;

struct Case {
  std::string text;
  Precision type;
  std::uint64_t bits;  // the Single's or the Double's pattern
  std::size_t next;    // where the number ends
};

// Returns the pattern of the parsed value in its target's type.
std::uint64_t BitsOf(const ParsedNumber& number, Precision type) {
  return type == S ? SingleBits(static_cast<Single>(number.value)) : DoubleBits(number.value);
}

void ExpectCases(const char* group, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    const ParsedNumber number = ParseNumber(c.text, 0, c.type, testing::TestFloatUnit());
    const std::string label = std::string(group) + ": '" + c.text + "'";
    EXPECT_EQ(number.status, ParseStatus::Number) << label;
    EXPECT_EQ(BitsOf(number, c.type), c.bits)
        << label << std::hex << " got 0x" << BitsOf(number, c.type);
    EXPECT_EQ(number.next, c.next) << label;
  }
}

TEST(ParseNumberTest, DecimalFormsSignsBlanksAndTheirEnds) {
  ExpectCases("decimal", {
                             {"1.5", D, 0x3FF8000000000000, 3},
                             {"1.5", S, 0x3FC00000, 3},
                             {"  - 5", D, 0xC014000000000000, 5},
                             {"1 2", D, 0x4028000000000000, 3},
                             {"1\t2\n3", D, 0x405EC00000000000, 5},
                             {"+ 3 . 2 5 e - 1", D, 0x3FD4CCCCCCCCCCCD, 15},
                             {"0.1", D, 0x3FB999999999999A, 3},
                             {"0.1", S, 0x3DCCCCCD, 3},
                             {"12abc", D, 0x4028000000000000, 2},
                             {"1,2", D, 0x3FF0000000000000, 1},
                             {"1.2.3", D, 0x3FF3333333333333, 3},  // a second point ends it
                             {"", D, 0, 0},
                             {".", D, 0, 1},
                             {"-", D, 0, 1},
                             {"-0", D, 0, 2},  // a zero significand is plus zero
                             {"-.0E5", D, 0, 5},
                             {"abc", D, 0, 0},
                         });
}

TEST(ParseNumberTest, TypeMarksAndExponents) {
  ExpectCases("suffix", {
                            {"5%", D, 0x4014000000000000, 2},
                            {"5.7%", S, 0x40B66666, 4},  // "%" does not round
                            {"5.7#", D, 0x4016CCCCCCCCCCCD, 4},
                            {"5.7!", D, 0x4016CCCCCCCCCCCD, 4},  // nor does "!" narrow
                            {"1.5E3", D, 0x4097700000000000, 5},
                            {"1.5d3", D, 0x4097700000000000, 5},
                            {"1.5e 3", D, 0x4097700000000000, 6},
                            {"2.5D+2", D, 0x406F400000000000, 6},
                            {"1e-2", D, 0x3F847AE147AE147B, 4},
                            {"1.5E3#", D, 0x4097700000000000, 5},  // no mark after an exponent
                            {"1.5#E3", D, 0x3FF8000000000000, 4},  // no exponent after a mark
                            {"1E", D, 0x3FF0000000000000, 2},
                            {"1E+", D, 0x3FF0000000000000, 3},
                            // The exponent saturates at 32767 however many digits follow.
                            {"1E99999", D, 0x7FF0000000000000, 7},
                            {"1E3000000000000", D, 0x7FF0000000000000, 15},
                            {"1E-99999", D, 0, 8},
                            {"0E99999", D, 0, 7},
                        });
}

TEST(ParseNumberTest, SixteenBitConstantsAreTwosComplement) {
  ExpectCases("constant", {
                              {"&HFFFF", D, 0xBFF0000000000000, 6},  // -1
                              {"&h8000", S, 0xC7000000, 6},          // -32768
                              {"&H7fff", D, 0x40DFFFC000000000, 6},  // 32767
                              {"&O777", D, 0x407FF00000000000, 5},   // 511
                              {"&o777", D, 0x407FF00000000000, 5},
                              {"&777", D, 0x407FF00000000000, 4},
                              {"&177777", D, 0xBFF0000000000000, 7},
                              {"&0000000000177777", D, 0xBFF0000000000000, 17},
                              {"&H1G", D, 0x3FF0000000000000, 3},
                              {"&78", D, 0x401C000000000000, 2},  // 8 is no octal digit
                              {"&H", D, 0, 2},
                              {"&", D, 0, 1},
                              {"&O7E2", S, 0x442F0000, 5},  // an exponent may follow
                              // No sign may stand before "&": it reads as 0 up to the "&".
                              {"-&H1", D, 0, 1},
                              {"+ &H1", D, 0, 2},
                          });
  for (const char* text : {"&H10000", "&200000", "&o1777777", "&HFFFFF"}) {
    const ParsedNumber number = ParseNumber(text, 0, D, testing::TestFloatUnit());
    EXPECT_EQ(number.status, ParseStatus::Overflow) << text;
  }
}

TEST(ParseNumberTest, RangeLimitsGiveInfinitiesSubnormalsAndZeros) {
  ExpectCases("range", {
                           {"1E39", S, 0x7F800000, 4},
                           {"-1E39", S, 0xFF800000, 5},
                           {"1E400", D, 0x7FF0000000000000, 5},
                           {"-1E400", D, 0xFFF0000000000000, 6},
                           {"1E-50", S, 0, 5},
                           {"-1E-50", S, 0x80000000, 6},
                           {"1E-400", D, 0, 6},
                           {"4.9E-324", D, 0x0000000000000001, 8},
                           {"2.5E-308", D, 0x0011FA182C40C60F, 8},
                           {"1.4E-45", S, 0x00000001, 7},
                           {"3.4028235E38", S, 0x7F7FFFFF, 12},
                           {"3.40282357E38", S, 0x7F800000, 13},
                           // Every scale step rounds to Double, and the 29 steps of 10^10
                           // carry the largest Double, typed in full, past the range.
                           {"1.7976931348623157E308", D, 0x7FF0000000000000, 22},
                       });
}

TEST(ParseNumberTest, SinglesAreExactBelowTwoToThe24thAndRoundedToEvenAbove) {
  ExpectCases("single", {
                            {"16777215", S, 0x4B7FFFFF, 8},
                            {"16777216", S, 0x4B800000, 8},
                            {"16777217", S, 0x4B800000, 8},  // tie, to even
                            {"16777219", S, 0x4B800002, 8},  // tie, to even
                            {"16777216.5", S, 0x4B800000, 10},
                            {"3.14159265358979323846264338327950288", S, 0x40490FDB, 37},
                        });
}

// The expected patterns of the long strings were worked out step by step with exact
// rational arithmetic: the digits, the 56-bit rounding and the cut, then each scale step
// rounded to 64 bits and then to 53.
TEST(ParseNumberTest, LongSignificandsHitTheBoundAndAreCutTo53Bits) {
  ExpectCases(
      "significand",
      {
          // 2^60 + 0x81: the cut drops a part above half that correct rounding would keep.
          {"1152921504606847105", D, 0x43B0000000000000, 19},
          // 2^60 + 0xF1: the 56-bit rounding carries into the kept bits.
          {"1152921504606847217", D, 0x43B0000000000001, 19},
          // The bound itself is still reached by adding the digit; the next digit is dropped.
          {"1844505522384928768", D, 0x43B9990000000000, 19},
          {"18445055223849287680", D, 0x43EFFF4000000000, 20},
          // Digits before the point that are not added still count as powers of ten.
          {"18446744073709551615", D, 0x43EFFFFFFFFFFFFF, 20},
          {"99999999999999999999999", D, 0x44B52D02C7E14AF6, 23},
          {"1000000000000000000000000000000E-30", D, 0x3FF0000000000000, 35},
          // Digits after the point that are not added change nothing.
          {"0.12345678901234567890123", D, 0x3FBF9ADD3746F65F, 25},
          {"123456789012345678901234567890.123456789", D, 0x45F8EE90FF6C373E, 40},
          {"3.14159265358979323846264338327950288", D, 0x400921FB54442D17, 37},
          {std::string(250, '0') + "1", D, 0x3FF0000000000000, 251},
          {"." + std::string(249, '0') + "1", D, 0x0C06E93F5DA2824E, 251},
      });
}

TEST(ParseNumberTest, DecimalScaleIsAppliedInStepsOfTenToTheTenth) {
  ExpectCases("scale", {
                           {"1E23", D, 0x44B52D02C7E14AF6, 4},
                           {"1E-10", D, 0x3DDB7CDFD9D7BDBB, 5},
                           {"1E-11", D, 0x3DA5FD7FE1796496, 5},
                           {"1E-21", D, 0x3B92E3B40A0E9B50, 5},
                           {"123E-25", D, 0x3B2DBD54CC3FF4EE, 7},
                           {"8.589973e9", D, 0x42000004B0400000, 10},
                       });
}

TEST(ParseNumberTest, StartsAtTheGivenPosition) {
  const String text = "12, -3.5";
  const ParsedNumber number = ParseNumber(text, 3, D, testing::TestFloatUnit());
  EXPECT_EQ(DoubleBits(number.value), 0xC00C000000000000u);
  EXPECT_EQ(number.next, text.size());
}

}  // namespace
}  // namespace torvanix
