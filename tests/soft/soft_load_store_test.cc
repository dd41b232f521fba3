// FLD and FSTP of binary32 and binary64 in software: against the x87 on random patterns,
// and on hand-worked ties, subnormal edges, overflow edges and NaN payloads.
#include <gtest/gtest.h>

#include "base/types.h"
#include "soft/soft_extended.h"
#include "soft/soft_operands.h"
#include "support/sample_count.h"

namespace torvanix::soft {
namespace {

using soft_testing::OperandSource;

#if TORVANIX_HAS_X87_REFERENCE
// An 80-bit value whose magnitude is near the range of a binary format with the given bias
// (its largest values, its subnormals, or anywhere in it), with a significand that is
// often exactly halfway, or just beside halfway, between two of the format's values.
ExtendedBits NearFormat(OperandSource& source, int bias, int fractionBits) {
  if (source.Below(4) == 0) return source.Any();
  int exponent = source.Below(2 * bias) - bias + 1;
  if (source.Below(3) == 0) exponent = bias - source.Below(4);
  if (source.Below(3) == 0)
    exponent = 2 - bias - fractionBits - source.Below(6) + source.Below(fractionBits + 6);
  std::uint64_t significand = source.Significand();
  const int dropped = 63 - fractionBits + (exponent < 1 - bias ? 1 - bias - exponent : 0);
  if (dropped < 64 && source.Below(2) == 0) {
    const std::uint64_t half = std::uint64_t{1} << (dropped - 1);
    significand = (significand & ~(2 * half - 1)) | half;               // a tie
    if (source.Below(3) == 0) significand += source.Below(2) ? 1 : -1;  // beside it
    significand |= ExtendedFormat::kIntegerBit;
  }
  const std::uint16_t sign = source.Below(2) ? ExtendedFormat::kSignBit : 0;
  return {significand, static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kBias))};
}

using soft_testing::FromLongDouble;
using soft_testing::ToLongDouble;

TEST(SoftLoadStoreTest, LoadsMatchTheUnit) {
  OperandSource source(11);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    // Random patterns, and as often subnormals of every length.
    std::uint64_t doubleBits = source.Bits();
    if (source.Below(2) == 0)
      doubleBits = (doubleBits & DoubleFormat::kSignBit) | (doubleBits >> (12 + source.Below(52)));
    std::uint32_t singleBits = static_cast<std::uint32_t>(source.Bits());
    if (source.Below(2) == 0)
      singleBits = (singleBits & SingleFormat::kSignBit) | (singleBits >> (9 + source.Below(23)));
    const Double doubleValue = DoubleFromBits(doubleBits);
    const Single singleValue = SingleFromBits(singleBits);
    x87::Reset();
    ASSERT_EQ(LoadDouble(doubleBits), FromLongDouble(x87::Load(doubleValue)))
        << std::hex << doubleBits;
    x87::Reset();
    ASSERT_EQ(LoadSingle(singleBits), FromLongDouble(x87::Load(singleValue)))
        << std::hex << singleBits;
  }
}

TEST(SoftLoadStoreTest, StoresMatchTheUnit) {
  OperandSource source(12);
  const int samples = testing::SampleCount(100000, 2000000);
  for (int i = 0; i < samples; ++i) {
    const ExtendedBits forDouble =
        NearFormat(source, DoubleFormat::kBias, DoubleFormat::kFractionBits);
    const ExtendedBits forSingle =
        NearFormat(source, SingleFormat::kBias, SingleFormat::kFractionBits);
    Double doubleValue = 0;
    Single singleValue = 0;
    x87::Reset();
    x87::Store(ToLongDouble(forDouble), doubleValue);
    x87::Reset();
    x87::Store(ToLongDouble(forSingle), singleValue);
    ASSERT_EQ(StoreDouble(forDouble), DoubleBits(doubleValue)) << forDouble;
    ASSERT_EQ(StoreSingle(forSingle), SingleBits(singleValue)) << forSingle;
  }
}
#endif

TEST(SoftLoadStoreTest, LoadsWidenExactly) {
  EXPECT_EQ(LoadDouble(0x3FF0000000000000), (ExtendedBits{0x8000000000000000, 0x3FFF}));
  EXPECT_EQ(LoadDouble(0x8000000000000001), (ExtendedBits{0x8000000000000000, 0xBFFF - 1074}));
  EXPECT_EQ(LoadDouble(0x000FFFFFFFFFFFFF), (ExtendedBits{0xFFFFFFFFFFFFF000, 0x3FFF - 1023}));
  EXPECT_EQ(LoadDouble(0x7FF0000000000001), (ExtendedBits{0xC000000000000800, 0x7FFF}));  // quieted
  EXPECT_EQ(LoadDouble(0xFFF0000000000000), (ExtendedBits{0x8000000000000000, 0xFFFF}));
  EXPECT_EQ(LoadSingle(0x00000001), (ExtendedBits{0x8000000000000000, 0x3FFF - 149}));
  EXPECT_EQ(LoadSingle(0xFF800001), (ExtendedBits{0xC000010000000000, 0xFFFF}));
  EXPECT_EQ(LoadSingle(0x80000000), (ExtendedBits{0, 0x8000}));
}

TEST(SoftLoadStoreTest, StoresRoundTiesSubnormalsAndOverflowAsWorkedOut) {
  const struct {
    ExtendedBits x;
    std::uint64_t doubleBits;
  } doubles[] = {
      {{0x8000000000000400, 0x3FFF}, 0x3FF0000000000000},  // 1 + 2^-53: tie, to even 1
      {{0x8000000000000C00, 0x3FFF}, 0x3FF0000000000002},  // tie, to even upwards
      {{0x8000000000000401, 0x3FFF}, 0x3FF0000000000001},  // just above the tie
      {{0xFFFFFFFFFFFFFBFF, 0x43FE}, 0x7FEFFFFFFFFFFFFF},  // just below half past the largest
      {{0xFFFFFFFFFFFFFC00, 0x43FE}, 0x7FF0000000000000},  // the tie rounds to infinity
      {{0x8000000000000000, 0xC3FF}, 0xFFF0000000000000},  // 2^1024
      {{0x8000000000000000, 0x3FFF - 1075}, 0x0000000000000000},  // half the smallest: to 0
      {{0xC000000000000000, 0x3FFF - 1075}, 0x0000000000000001},  // three quarters: up
      {{0x8000000000000001, 0x3FFF - 1075}, 0x0000000000000001},  // sticky far below
      {{0xFFFFFFFFFFFFFFFF, 0x3FFF - 1023}, 0x0010000000000000},  // rounds up to the normal
      {{0x8000000000000000, 0x0001}, 0x0000000000000000},         // far below
      {{0x8000000000000000, 0x0000}, 0x0000000000000000},         // pseudo-denormal
      {{0xC000000000000FFF, 0x7FFF}, 0x7FF8000000000001},         // payload truncated
      {{0x8000000000000800, 0xFFFF}, 0xFFF8000000000001},         // signalling: quieted
      {{0x4000000000000000, 0x3FFF}, 0xFFF8000000000000},         // unnormal: invalid
  };
  for (const auto& c : doubles) EXPECT_EQ(StoreDouble(c.x), c.doubleBits) << c.x;
  EXPECT_EQ(StoreSingle({0x8000008000000000, 0x3FFF}), 0x3F800000U);  // tie to even
  EXPECT_EQ(StoreSingle({0xFFFFFF8000000000, 0x407E}), 0x7F800000U);  // to infinity
  EXPECT_EQ(StoreSingle({0xFFFFFF7FFFFFFFFF, 0x407E}), 0x7F7FFFFFU);
  EXPECT_EQ(StoreSingle({0xC000000000000000, 0xBFFF - 150}), 0x80000001U);
  EXPECT_EQ(StoreSingle({0xC000000000000000, 0x7FFF}), 0x7FC00000U);
}

}  // namespace
}  // namespace torvanix::soft
