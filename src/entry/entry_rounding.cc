#include "entry/entry_rounding.h"

#include <bit>

namespace torvanix {

namespace {

constexpr int kDoubleFractionBits = 52;
constexpr int kDoubleExponentBias = 1023;
constexpr std::uint64_t kDoubleFractionMask = 0x000FFFFFFFFFFFFF;  // the 52 stored bits
constexpr std::uint64_t kDoubleHiddenBit = 0x0010000000000000;     // 2 to the 52nd
constexpr int kDoubleExponentMask = 0x7FF;                         // all ones: inf or NaN

constexpr int kSingleFractionBits = 23;
constexpr int kSingleExponentBias = 127;
constexpr int kSingleExponentMask = 0xFF;              // all ones: inf or NaN
constexpr std::uint32_t kSingleInfinity = 0x7F800000;  // exponent all ones, fraction 0
constexpr std::uint32_t kSingleQuietBit = 0x00400000;  // top fraction bit of a NaN
constexpr std::uint32_t kSingleSignBit = 0x80000000;

constexpr int kRoundedSignificandBits = 56;
constexpr int kDoubleSignificandBits = 53;

// Returns value shifted right by shift bits (0 to 63), rounded to nearest, ties to even.
std::uint64_t ShiftRightRounded(std::uint64_t value, int shift) {
  if (shift == 0) return value;
  const std::uint64_t kept = value >> shift;
  const std::uint64_t rest = value & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (rest > half || (rest == half && (kept & 1) != 0)) return kept + 1;
  return kept;
}

}  // namespace

Double SignificandToDouble(std::uint64_t significand) {
  if (significand == 0) return 0.0;
  int scale = 0;  // the value is significand times 2 to the scale
  // Step 1: round to 56 significant bits; a carry out adds one bit, which is dropped.
  const int width = std::bit_width(significand);
  if (width > kRoundedSignificandBits) {
    scale = width - kRoundedSignificandBits;
    significand = ShiftRightRounded(significand, scale);
    if (significand >> kRoundedSignificandBits != 0) {
      significand >>= 1;
      ++scale;
    }
  }
  // Step 2: cut to 53 bits, truncating.
  const int roundedWidth = std::bit_width(significand);
  if (roundedWidth > kDoubleSignificandBits) {
    significand >>= roundedWidth - kDoubleSignificandBits;
    scale += roundedWidth - kDoubleSignificandBits;
  }
  // Step 3: place the leading bit as the hidden bit and build the pattern.
  const int finalWidth = std::bit_width(significand);
  const std::uint64_t biasedExp =
      static_cast<std::uint64_t>(finalWidth - 1 + scale + kDoubleExponentBias);
  const std::uint64_t fraction =
      (significand << (kDoubleSignificandBits - finalWidth)) & kDoubleFractionMask;
  return DoubleFromBits(biasedExp << kDoubleFractionBits | fraction);
}

Single RoundToSingle(Double value) {
  const std::uint64_t bits = DoubleBits(value);
  const std::uint32_t sign = (bits >> 63) != 0 ? kSingleSignBit : 0;
  const int biasedExp = static_cast<int>(bits >> kDoubleFractionBits) & kDoubleExponentMask;
  const std::uint64_t fraction = bits & kDoubleFractionMask;
  if (biasedExp == kDoubleExponentMask) {
    const auto payload = static_cast<std::uint32_t>(fraction >> 29);
    return SingleFromBits(sign | kSingleInfinity | (fraction != 0 ? kSingleQuietBit | payload : 0));
  }
  // A Double zero or subnormal lies far below half the smallest Single subnormal.
  if (biasedExp == 0) return SingleFromBits(sign);
  // The value is significand times 2 to the (unbiased exponent - 52). A Single keeps 24
  // bits when normal; below its range fewer, one less for each step down.
  const std::uint64_t significand = fraction | kDoubleHiddenBit;
  const int singleExp = biasedExp - kDoubleExponentBias + kSingleExponentBias;
  if (singleExp >= kSingleExponentMask) return SingleFromBits(sign | kSingleInfinity);
  const int exponentField = singleExp > 0 ? singleExp : 1;
  const int shift = (kDoubleFractionBits - kSingleFractionBits) + (exponentField - singleExp);
  if (shift > 63) return SingleFromBits(sign);
  // Adding the rounded significand (hidden bit included) to the field below lets a carry
  // step the exponent up, from subnormal to normal and from the top normal to infinity.
  const auto rounded = static_cast<std::uint32_t>(ShiftRightRounded(significand, shift));
  const std::uint32_t magnitude =
      (static_cast<std::uint32_t>(exponentField - 1) << kSingleFractionBits) + rounded;
  return SingleFromBits(sign | (magnitude >= kSingleInfinity ? kSingleInfinity : magnitude));
}

}  // namespace torvanix
