// The value types every part of the program shares, and bit-exact views of them.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace torvanix {

// The two precisions of the operations, their operands and results, and their number text.
// Declared ahead of the type names, so that its enumerators shadow nothing.
enum class Precision { Single, Double };

// A 16-bit two's-complement integer.
using Integer = std::int16_t;
// IEEE 754 binary32.
using Single = float;
// IEEE 754 binary64.
using Double = double;
// A counted byte string of PC character codes (0 to 255 in each byte).
using String = std::string;

static_assert(std::numeric_limits<Single>::is_iec559 && sizeof(Single) == 4);
static_assert(std::numeric_limits<Double>::is_iec559 && sizeof(Double) == 8);

// Returns the binary32 pattern of a Single.
constexpr std::uint32_t SingleBits(Single value) {
  return std::bit_cast<std::uint32_t>(value);
}
// Returns the Single whose binary32 pattern is bits.
constexpr Single SingleFromBits(std::uint32_t bits) {
  return std::bit_cast<Single>(bits);
}
// Returns the binary64 pattern of a Double.
constexpr std::uint64_t DoubleBits(Double value) {
  return std::bit_cast<std::uint64_t>(value);
}
// Returns the Double whose binary64 pattern is bits.
constexpr Double DoubleFromBits(std::uint64_t bits) {
  return std::bit_cast<Double>(bits);
}

}  // namespace torvanix
