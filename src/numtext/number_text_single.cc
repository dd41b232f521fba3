// The text of a Single: a 24-bit significand scaled by a power of ten in 32-bit pieces.
#include <bit>
#include <cassert>

#include "base/ieee.h"
#include "numtext/decimal_text.h"
#include "numtext/number_text.h"
#include "numtext/power_of_ten_table.h"

namespace torvanix {

namespace {

using Format = SingleFormat;
constexpr int kFirstOutOfRange = 127 + Format::kBias;  // biased exponents 254 and 255: 2^127 up
constexpr DecimalStyle kSingleStyle = {7, 'E'};

// A magnitude significand × 2^(binaryExponent - 23) with 2^23 <= significand < 2^24.
struct SingleMagnitude {
  std::uint32_t significand;
  int binaryExponent;
};

// Returns the magnitude of a nonzero pattern; out of range, the largest the conversion takes.
SingleMagnitude MagnitudeOf(std::uint32_t bits) {
  const int biasedExp = static_cast<int>((bits & Format::kExponentField) >> Format::kFractionBits);
  const std::uint32_t fraction = bits & Format::kFractionMask;
  if (biasedExp >= kFirstOutOfRange) return {0x00FFFFFF, 126};  // (1 - 2^-24) × 2^127
  if (biasedExp != 0) return {fraction | Format::kHiddenBit, biasedExp - Format::kBias};
  // A subnormal: move its leading bit up to the hidden bit's place.
  const int shift = std::countl_zero(fraction) - std::countl_zero(Format::kHiddenBit);
  return {fraction << shift, 1 - Format::kBias - shift};
}

// Returns significand × T32 ÷ 2^24 from the partial products that fit 32 bits, with the
// fraction of the middle product kept as a sticky low bit.
std::uint32_t ScaledProduct(std::uint32_t significand, std::uint32_t power32) {
  const std::uint32_t powerHigh = power32 >> 24;
  const std::uint32_t powerMiddle = (power32 >> 8) & 0xFFFF;
  const std::uint32_t powerLow = power32 & 0xFF;
  const std::uint32_t significandHigh = significand >> 16;
  const std::uint32_t significandLow = significand & 0xFFFF;
  const std::uint32_t middleLow = powerMiddle * significandLow;
  std::uint32_t product = ((powerHigh * significandHigh) << 16) + powerHigh * significandLow +
                          powerMiddle * significandHigh + (middleLow >> 16);
  if ((middleLow & 0xFFFF) != 0) product |= 1;
  return product + ((powerLow * significandHigh) >> 8);
}

}  // namespace

String NumberText(Single value) {
  const std::uint32_t bits = SingleBits(value);
  if ((bits & ~Format::kSignBit) == 0) return " 0";
  const SingleMagnitude magnitude = MagnitudeOf(bits);
  // Step 1: the power of ten that brings the value to 8 or 9 digits.
  const int k = SmallestPowerOfTenAtLeast(24 - magnitude.binaryExponent);
  const PowerOfTen& power = PowerOfTenEntry(k);
  const auto power32 = static_cast<std::uint32_t>(power.significand >> 24);
  // Step 2: the scaled integer, rounded once in binary.
  const std::uint32_t product = ScaledProduct(magnitude.significand, power32);
  const int shift = 30 - magnitude.binaryExponent - power.binaryExponent;
  assert(shift >= 3 && shift <= 6);  // 2^(24 - e) <= 10^k < 2^(24 - e + 4)
  const std::uint64_t scaled = ShiftRightRoundingToEven(product, shift);
  // Step 3: rounded once more in decimal, and laid out.
  return DecimalText((bits & Format::kSignBit) != 0, scaled, -k, kSingleStyle);
}

}  // namespace torvanix
