// The free-format decimal text of an Integer, Single or Double: bits in, text out.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace torvanix {

// Returns the text of an Integer: its sign position and its digits.
String NumberText(Integer value);
// Returns the text of a Single: sign position, at most 7 significant digits.
String NumberText(Single value);
// Returns the text of a Double: sign position, at most 16 significant digits (15 where the
// exponent needs three digits, which keeps every text within kNumberTextWidth characters).
String NumberText(Double value);

// The longest number text of the three types, a tiny Double's: sign, 15 digits, point, "D",
// exponent sign and three exponent digits.
inline constexpr std::size_t kNumberTextWidth = 22;

}  // namespace torvanix
