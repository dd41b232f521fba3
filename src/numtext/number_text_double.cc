// The text of a Double: a 56-bit significand times a 56-bit power of ten, exactly.
#include <bit>
#include <cassert>

#include "base/ieee.h"
#include "base/wide_integer.h"
#include "numtext/decimal_text.h"
#include "numtext/number_text.h"
#include "numtext/power_of_ten_table.h"

namespace torvanix {

namespace {

using Format = DoubleFormat;
constexpr int kWidening = 55 - Format::kFractionBits;  // from the 53 bits to the scale's 56
constexpr int kFirstOutOfRange = 127 + Format::kBias;  // biased exponent of 2^127
constexpr int kTakenAsZero = -129;  // magnitudes from 2^-129 to below 2^-128 show as 0
// Below 10^-99 the exponent needs three digits; one digit fewer keeps the text within 22.
constexpr int kFirstThreeDigitExponent = -100;
constexpr DecimalStyle kDoubleStyle = {16, 'D'};
constexpr DecimalStyle kTinyDoubleStyle = {15, 'D'};

// A magnitude significand × 2^(binaryExponent - 55) with 2^55 <= significand < 2^56.
struct DoubleMagnitude {
  std::uint64_t significand;
  int binaryExponent;
};

// Returns the magnitude of a nonzero pattern; out of range, the largest the conversion takes.
DoubleMagnitude MagnitudeOf(std::uint64_t bits) {
  const int biasedExp = static_cast<int>((bits & Format::kExponentField) >> Format::kFractionBits);
  const std::uint64_t fraction = bits & Format::kFractionMask;
  if (biasedExp >= kFirstOutOfRange) return {0x00FFFFFFFFFFFFFF, 126};  // (1 - 2^-56) × 2^127
  if (biasedExp != 0)
    return {(fraction | Format::kHiddenBit) << kWidening, biasedExp - Format::kBias};
  // A subnormal: move its leading bit up to the hidden bit's place.
  const int shift = std::countl_zero(fraction) - std::countl_zero(Format::kHiddenBit);
  return {fraction << (shift + kWidening), 1 - Format::kBias - shift};
}

}  // namespace

String NumberText(Double value) {
  const std::uint64_t bits = DoubleBits(value);
  if ((bits & ~Format::kSignBit) == 0) return " 0";
  const DoubleMagnitude magnitude = MagnitudeOf(bits);
  if (magnitude.binaryExponent == kTakenAsZero) return " 0";
  // Step 1: the power of ten that brings the value to 17 to 19 digits.
  const int k = SmallestPowerOfTenAtLeast(56 - magnitude.binaryExponent);
  const PowerOfTen& power = PowerOfTenEntry(k);
  // Step 2: the exact 112-bit product, its top 64 bits, rounded once in binary.
  const UInt128 product = UInt128::MultiplyFull(magnitude.significand, power.significand);
  const std::uint64_t top = (product >> 48).Low();
  const int shift = 62 - magnitude.binaryExponent - power.binaryExponent;
  assert(shift >= 3 && shift <= 6);  // 2^(56 - e) <= 10^k < 2^(56 - e + 4)
  const std::uint64_t scaled = ShiftRightRoundingToEven(top, shift);
  // Step 3: rounded once more in decimal, and laid out.
  const int leadingExponent = DecimalDigitCount(scaled) - 1 - k;
  const DecimalStyle style =
      leadingExponent <= kFirstThreeDigitExponent ? kTinyDoubleStyle : kDoubleStyle;
  return DecimalText((bits & Format::kSignBit) != 0, scaled, -k, style);
}

}  // namespace torvanix
