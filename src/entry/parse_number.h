// Numeric entry: typed text to the bits of a Single or a Double, by a fixed algorithm.
#pragma once

#include <cstddef>

#include "base/types.h"
#include "fpu/float_unit.h"

namespace torvanix {

// Returns whether c is a blank to numeric entry: space, Tab or line feed.
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

// Whether a number was read, or a hexadecimal or octal constant was wider than 16 bits.
enum class ParseStatus { Number, Overflow };

struct ParsedNumber {
  ParseStatus status = ParseStatus::Number;
  // The number in its target type; a Single is held here widened, which is exact.
  Double value = 0.0;
  // Where the first character that does not continue the number stands (blanks before
  // it skipped), or the end of the text.
  std::size_t next = 0;
};

// Reads the number that begins at position (after any blanks) as a value of type.
// Blanks (space, Tab, line feed) are skipped everywhere, also between digits. Text that
// is no number reads as 0 and consumes only blanks and a sign. The decimal scale is
// applied through unit's ScaleByPowerOfTen, and a Single is rounded by its RoundToSingle.
ParsedNumber ParseNumber(const String& text, std::size_t position, Precision type,
                         const FloatUnit& unit);

}  // namespace torvanix
