// Units in the last place between two results: neighbours across binades and zero, and the
// differences that are no distance at all.
#include "probes/units_apart.h"

#include <gtest/gtest.h>

#include "base/x87_words.h"

namespace torvanix {
namespace {

TEST(UnitsApartTest, CountsTheValuesBetweenTwoFiniteResults) {
  struct Case {
    ExtendedBits a;
    ExtendedBits b;
    std::uint64_t apart;
  };
  const Case cases[] = {
      {{0x8000000000000000, 0x3FFF}, {0x8000000000000000, 0x3FFF}, 0},
      {{0x8000000000000000, 0x3FFF}, {0x8000000000000001, 0x3FFF}, 1},
      {{0xFFFFFFFFFFFFFFFF, 0x3FFE}, {0x8000000000000000, 0x3FFF}, 1},  // across a binade
      {{0x7FFFFFFFFFFFFFFF, 0x0000}, {0x8000000000000000, 0x0001}, 1},  // denormal to normal
      {{0x0000000000000001, 0x0000}, {0x0000000000000001, 0x8000}, 2},  // across zero
      {{0x8000000000000001, 0xBFFF}, {0x8000000000000003, 0xBFFF}, 2},
      {{0x0000000000000000, 0x0000}, {0x0000000000000000, 0x8000}, kFarApart},  // +0, -0
      {{0x8000000000000000, 0x7FFF}, {0xFFFFFFFFFFFFFFFF, 0x7FFE}, kFarApart},  // inf
      {{0xC000000000000000, 0xFFFF}, {0xC000000000000001, 0xFFFF}, kFarApart},  // NaNs
      {{0x8000000000000000, 0x0000}, {0x8000000000000000, 0x0001}, kFarApart},  // one value
      {{0x4000000000000000, 0x3FFF}, {0x8000000000000000, 0x3FFF}, kFarApart},  // unnormal
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnitsApart(c.a, c.b), c.apart)
        << std::hex << c.a.signExponent << ":" << c.a.significand;
    EXPECT_EQ(UnitsApart(c.b, c.a), c.apart);
  }
}

TEST(UnitsApartTest, EachResultFormComparesWhatItHolds) {
  const ProbeResult one = {{0x8000000000000000, 0x3FFF}, {}, 0};
  const ProbeResult above = {{0x8000000000000001, 0x3FFF}, {}, 0};
  const auto withFlags = [](ProbeResult result, std::uint8_t flags) {
    result.flags = flags;
    return result;
  };
  const auto withSecond = [](ProbeResult result, ExtendedBits second) {
    result.second = second;
    return result;
  };
  const auto withStatus = [](ProbeResult result, std::uint16_t status) {
    result.status = status;
    return result;
  };
  EXPECT_EQ(ResultsApart(ResultForm::M80, one, above), 1U);
  EXPECT_EQ(ResultsApart(ResultForm::M80, one, withStatus(above, StatusWord::kPrecision)),
            kFarApart);
  EXPECT_EQ(
      ResultsApart(ResultForm::Pair, withSecond(one, one.value), withSecond(above, one.value)), 1U);
  EXPECT_EQ(
      ResultsApart(ResultForm::Pair, withSecond(one, one.value), withSecond(above, above.value)),
      1U);  // FSINCOS: both values a unit off
  EXPECT_EQ(ResultsApart(ResultForm::Pair, one, withSecond(one, one.value)), kFarApart);
  EXPECT_EQ(ResultsApart(ResultForm::Flags, withFlags({}, kFlagZero), withFlags({}, kFlagCarry)),
            kFarApart);
  const auto narrow = [](std::uint64_t bits) { return ProbeResult{{bits, 0}, {}, 0}; };
  EXPECT_EQ(ResultsApart(ResultForm::M64, narrow(0x3FF0000000000000), narrow(0x3FEFFFFFFFFFFFFF)),
            1U);
  EXPECT_EQ(ResultsApart(ResultForm::M64, narrow(0x7FF0000000000000), narrow(0x7FEFFFFFFFFFFFFF)),
            kFarApart);
  EXPECT_EQ(ResultsApart(ResultForm::M32, narrow(0x00000001), narrow(0x80000001)), 2U);
  EXPECT_EQ(ResultsApart(ResultForm::M32, narrow(0x00000000), narrow(0x80000000)), kFarApart);
}

}  // namespace
}  // namespace torvanix
