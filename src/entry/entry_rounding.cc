#include "entry/entry_rounding.h"

#include <bit>

#include "base/ieee.h"

namespace torvanix {

namespace {

constexpr int kRoundedSignificandBits = 56;
constexpr int kDoubleSignificandBits = DoubleFormat::kFractionBits + 1;  // the hidden bit too

}  // namespace

Double SignificandToDouble(std::uint64_t significand) {
  if (significand == 0) return 0.0;
  int scale = 0;  // the value is significand times 2 to the scale
  // Step 1: round to 56 significant bits; a carry out adds one bit, which is dropped.
  const int width = std::bit_width(significand);
  if (width > kRoundedSignificandBits) {
    scale = width - kRoundedSignificandBits;
    significand = ShiftRightRoundingToEven(significand, scale);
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
  const auto biasedExp = static_cast<std::uint64_t>(finalWidth - 1 + scale + DoubleFormat::kBias);
  const std::uint64_t fraction =
      (significand << (kDoubleSignificandBits - finalWidth)) & DoubleFormat::kFractionMask;
  return DoubleFromBits(biasedExp << DoubleFormat::kFractionBits | fraction);
}

}  // namespace torvanix
