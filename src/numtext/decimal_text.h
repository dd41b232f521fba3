// The steps that Single and Double text share: the last rounding of the scaled integer, the
// decimal rounding to the shown digits, and the layout.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

// Returns scaled ÷ 2^shift rounded to the nearest integer, an exact half to the even one;
// shift is 1 or more.
constexpr std::uint64_t ShiftRoundingToEven(std::uint64_t scaled, int shift) {
  const std::uint64_t quotient = scaled >> shift;
  const std::uint64_t remainder = scaled & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const bool roundUp = remainder > half || (remainder == half && (quotient & 1) != 0);
  return quotient + (roundUp ? 1 : 0);
}

// Returns the number of decimal digits of value (1 for 0).
int DecimalDigitCount(std::uint64_t value);

// How one type shows its digits.
struct DecimalStyle {
  int shownDigits;      // significant digits kept, and places allowed on each side of the point
  char exponentLetter;  // 'E' or 'D'
};

// Returns the text of ±scaled × 10^exponent, scaled > 0: rounded to the style's digits by the
// first dropped digit alone, trailing zeros removed, then laid out behind the sign position.
String DecimalText(bool negative, std::uint64_t scaled, int exponent, DecimalStyle style);

}  // namespace torvanix
