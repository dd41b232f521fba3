// The digits of integers as the reports write them, in place of the C library's formatter
// (snprintf's %0*llX and %0*llx, and the decimals of an ostream), which a bare PC lacks.
#pragma once

#include <cstdint>
#include <string>

namespace torvanix {

// Which letters the hex digits above 9 take.
enum class HexLetters { Upper, Lower };

// Returns value in hex with at least digits digits, zeros in front: as snprintf's "%0*llX"
// (or "%0*llx" for Lower) writes it, every digit kept where value needs more.
std::string HexText(std::uint64_t value, int digits, HexLetters letters = HexLetters::Upper);

// Returns value in decimal, a minus sign in front of a negative one.
std::string DecimalText(std::int64_t value);
std::string DecimalText(std::uint64_t value);

}  // namespace torvanix
