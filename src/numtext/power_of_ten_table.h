// Powers of ten as 56-bit significands with binary exponents: the scale factors of number text.
#pragma once

#include <array>
#include <cstdint>

namespace torvanix {

// One power of ten, 10^k = significand × 2^(binaryExponent - 55) to within half a unit.
struct PowerOfTen {
  std::uint64_t significand;  // 2^55 <= significand < 2^56, 10^k × 2^(55 - binaryExponent) rounded
  int binaryExponent;         // 2^binaryExponent <= 10^k < 2^(binaryExponent + 1)
};

inline constexpr int kPowerOfTenFirst = -30;
inline constexpr int kPowerOfTenLast = 56;
// The tiny Doubles, subnormals included, scale by powers beyond the main table up to this one.
inline constexpr int kTinyPowerOfTenLast = 341;

// Both tables are computed at compile time with exact big-integer arithmetic (10^k itself, or
// 2^(56 - c) divided by 10 -k times), and a test recomputes every entry with GMP rationals.

// 10^k for k from -30 to 56, at index k + 30; exact for k from 0 to 24.
extern const std::array<PowerOfTen, kPowerOfTenLast - kPowerOfTenFirst + 1> PowerOfTenTable;
// 10^k for k from 57 to 341, at index k - 57, rounded the same way.
extern const std::array<PowerOfTen, kTinyPowerOfTenLast - kPowerOfTenLast> TinyPowerOfTenTable;

// Returns the entry for 10^k, k from -30 to 341.
const PowerOfTen& PowerOfTenEntry(int k);

// Returns the smallest k with 10^k >= 2^binaryPower, for binaryPower from -102 to 1130.
int SmallestPowerOfTenAtLeast(int binaryPower);

}  // namespace torvanix
