// The steps that Single and Double text share: the decimal rounding to the shown digits and the
// layout.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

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
