// Number text of fixed values: the layout rules, the double rounding, the range limits and the
// texts of the tiny values below the scaled range.
#include "numtext/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace torvanix {
namespace {

template <typename Bits>
struct Case {
  const char* name;
  Bits bits;
  const char* text;
};

TEST(NumberTextTest, IntegerShowsAllItsDigits) {
  const Case<Integer> cases[] = {
      {"zero", 0, " 0"},        {"seven", 7, " 7"},           {"minus one", -1, "-1"},
      {"hundred", 100, " 100"}, {"largest", 32767, " 32767"}, {"smallest", -32768, "-32768"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(c.bits), c.text) << c.name;
}

TEST(NumberTextTest, SingleTable) {
  const Case<std::uint32_t> cases[] = {
      {"0", 0x00000000, " 0"},
      {"-0", 0x80000000, " 0"},
      {"0.1", 0x3DCCCCCD, " .1"},
      {"0.5", 0x3F000000, " .5"},
      {"-0.5", 0xBF000000, "-.5"},
      {"1/3", 0x3EAAAAAB, " .3333333"},
      {"2/3", 0x3F2AAAAB, " .6666667"},
      {"123.456", 0x42F6E979, " 123.456"},
      {"-2.5", 0xC0200000, "-2.5"},
      {"square root of 2", 0x3FB504F3, " 1.414214"},
      {"100000", 0x47C35000, " 100000"},
      {"9999999", 0x4B18967F, " 9999999"},
      {"10000000", 0x4B189680, " 1E+07"},
      {"12345678", 0x4B3C614E, " 1.234568E+07"},
      {"0.001", 0x3A83126F, " .001"},
      {"1E-07", 0x33D6BF95, " .0000001"},
      {"1.5E-07", 0x34210FB0, " 1.5E-07"},
      {"0.0001234567", 0x39017428, " 1.234567E-04"},
      {"0.01 / 3", 0x3B5A740D, " 3.333333E-03"},
      {"1E+38", 0x7E967699, " 1E+38"},
      {"nearest 102.73555, eighth digit rounds", 0x42CD789A, " 102.7356"},
      {"7.378387451171875, the sticky bit breaks a tie", 0x40EC1BC0, " 7.378388"},
      {"4.6640634536743164E-06, a tie goes to even", 0x369C8000, " 4.664063E-06"},
      {"9.9999995E+20, seven nines carry", 0x6258D726, " 1E+21"},
      {"largest below 2^127", 0x7EFFFFFF, " 1.701412E+38"},
      {"2^127", 0x7F000000, " 1.701412E+38"},
      {"3E+38", 0x7F61B1E6, " 1.701412E+38"},
      {"largest finite", 0x7F7FFFFF, " 1.701412E+38"},
      {"+infinity", 0x7F800000, " 1.701412E+38"},
      {"-infinity", 0xFF800000, "-1.701412E+38"},
      {"NaN, sign set", 0xFFC00000, "-1.701412E+38"},
      {"NaN, sign clear", 0x7FC00001, " 1.701412E+38"},
      {"smallest normal", 0x00800000, " 1.175494E-38"},
      // Subnormals are normalized and scaled the same way.
      {"largest subnormal", 0x007FFFFF, " 1.175494E-38"},
      {"-2^-127", 0x80400000, "-5.877472E-39"},
      {"three times the smallest", 0x00000003, " 4.203895E-45"},
      {"smallest subnormal", 0x00000001, " 1.401298E-45"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(SingleFromBits(c.bits)), c.text) << c.name;
}

TEST(NumberTextTest, DoubleTable) {
  const Case<std::uint64_t> cases[] = {
      {"0", 0x0000000000000000, " 0"},
      {"-0", 0x8000000000000000, " 0"},
      {"0.1", 0x3FB999999999999A, " .1"},
      {"1/3", 0x3FD5555555555555, " .3333333333333333"},
      {"2/3", 0x3FE5555555555555, " .6666666666666666"},
      {"-1/7", 0xBFC2492492492492, "-.1428571428571428"},
      {"0.1 + 0.2", 0x3FD3333333333334, " .3"},
      {"e", 0x4005BF0A8B145769, " 2.718281828459045"},
      {"sin 1", 0x3FEAED548F090CEE, " .8414709848078965"},
      {"square root of 2", 0x3FF6A09E667F3BCD, " 1.414213562373095"},
      {"1.2345678901234567", 0x3FF3C0CA428C59FB, " 1.234567890123457"},
      {"10000000", 0x416312D000000000, " 10000000"},
      {"9999999999999998", 0x4341C37937E07FFF, " 9999999999999998"},
      {"1E+16", 0x4341C37937E08000, " 1D+16"},
      {"12345678901234568", 0x4345EE2A2EB5A5C4, " 1.234567890123457D+16"},
      {"9.80188864829535E+19", 0x4415412427B83F20, " 9.80188864829535D+19"},
      {"1.5E-07", 0x3E8421F5F40D8376, " .00000015"},
      {"1E-15", 0x3CD203AF9EE75616, " .000000000000001"},
      {"1.5E-15", 0x3CDB05876E5B0120, " .0000000000000015"},
      {"1.25E-15", 0x3CD6849B86A12B9B, " 1.25D-15"},
      {"1E-16", 0x3C9CD2B297D889BC, " .0000000000000001"},
      {"1.2E-16", 0x3CA14B37F4B51F71, " 1.2D-16"},
      {"2^-53", 0x3CA0000000000000, " 1.110223024625157D-16"},
      {"8.18225747628244E-06, 17th digit rounds", 0x3EE128D0E7927859, " 8.182257476282441D-06"},
      {"1E+38", 0x47D2CED32A16A1B1, " 1D+38"},
      {"1E-38", 0x380B38FB9DAA78E4, " 1D-38"},
      {"2^127", 0x47E0000000000000, " 1.701411834604692D+38"},
      {"1E+200", 0x6974E718D7D7625A, " 1.701411834604692D+38"},
      {"+infinity", 0x7FF0000000000000, " 1.701411834604692D+38"},
      {"-infinity", 0xFFF0000000000000, "-1.701411834604692D+38"},
      {"NaN, sign set", 0xFFF8000000000000, "-1.701411834604692D+38"},
      {"-2^-128", 0xB7F0000000000000, "-2.938735877055719D-39"},
      {"2^-129 is taken as zero", 0x37E0000000000000, " 0"},
      {"just below 2^-128 is taken as zero", 0x37EFFFFFFFFFFFFF, " 0"},
      {"-2^-129 is taken as zero", 0xB7E0000000000000, " 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(DoubleFromBits(c.bits)), c.text) << c.name;
}

// Below 2^-129 the table goes on to 10^341; from 10^-100 down 15 digits keep the text at 22.
TEST(NumberTextTest, TinyDoublesShowTheirOwnDigits) {
  const Case<std::uint64_t> cases[] = {
      {"just below 2^-129", 0x37DFFFFFFFFFFFFF, " 1.469367938527859D-39"},
      {"1E-99", 0x2B617F7D4ED8C33E, " 1D-99"},
      {"9.99999999999999E-100", 0x2B617F7D4ED8C339, " 9.99999999999999D-100"},
      {"9.999999999999998E-100 rounds up at 15 digits", 0x2B617F7D4ED8C33D, " 1D-99"},
      {"1E-100", 0x2B2BFF2EE48E0530, " 1D-100"},
      {"1.2345678901234567E-150", 0x20D02A36586DB4D4, " 1.23456789012346D-150"},
      {"-1.5E-200", 0x96725EED8FFB39C1, "-1.5D-200"},
      {"smallest normal", 0x0010000000000000, " 2.2250738585072D-308"},
      {"largest subnormal", 0x000FFFFFFFFFFFFF, " 2.2250738585072D-308"},
      {"-3 times the smallest", 0x8000000000000003, "-1.48219693752374D-323"},
      {"smallest subnormal", 0x0000000000000001, " 4.94065645841247D-324"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberText(DoubleFromBits(c.bits)), c.text) << c.name;
  EXPECT_EQ(NumberText(DoubleFromBits(0x2B617F7D4ED8C339)).size(), kNumberTextWidth)
      << "the longest texts fill the report columns exactly";
}

}  // namespace
}  // namespace torvanix
