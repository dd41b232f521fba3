// The PC character set (code page 437) as Unicode, both ways.
#pragma once

#include <cstdint>

namespace torvanix {

// Returns the Unicode code point of the PC glyph for a character code; 32 to 126 are ASCII.
char32_t Cp437ToUnicode(std::uint8_t code);

// Returns the PC character code whose glyph is the code point, or -1 when the PC set has none.
int Cp437FromUnicode(char32_t codePoint);

}  // namespace torvanix
