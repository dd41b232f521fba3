// A multiword fixed-point number for the primitives' careful path, the one that settles the
// rare results an approximation to 128 bits leaves too close to a rounding boundary.
//
// words[0] is the integer part and words[1] to words[count - 1] the fraction, most
// significant first; every operation keeps its operands' count and truncates, so each result
// is at most one unit of the last word below the exact one unless said otherwise.
#pragma once

#include <cstdint>

namespace torvanix::soft {

// Up to 1088 bits in use, the integer word and 1024 fraction bits, and a guard word beyond.
inline constexpr int kBigMaxWords = 18;

struct BigFixed {
  int count = 2;
  std::uint64_t words[kBigMaxWords] = {};
};

// Returns value with count words.
BigFixed BigFromInteger(int count, std::uint64_t value);
// Returns significand x 2^-shift with count words, truncated; shift from 0 up.
BigFixed BigFromBits(int count, std::uint64_t significand, int shift);

bool BigIsZero(const BigFixed& a);
// Returns -1, 0 or 1 as a is below, equal to or above b.
int BigCompare(const BigFixed& a, const BigFixed& b);
// Returns a + b (which must stay below 2^64) and a - b (a not below b), both exact.
BigFixed BigAdd(const BigFixed& a, const BigFixed& b);
BigFixed BigSubtract(const BigFixed& a, const BigFixed& b);
// Returns a x b, which must stay below 2^64.
BigFixed BigMultiply(const BigFixed& a, const BigFixed& b);
// Returns a x factor (which must stay below 2^64, exact) and a / divisor.
BigFixed BigMultiplySmall(const BigFixed& a, std::uint64_t factor);
BigFixed BigDivideSmall(const BigFixed& a, std::uint64_t divisor);
// Returns a / b for a non-zero b, the quotient below 2^64.
BigFixed BigDivide(const BigFixed& a, const BigFixed& b);
// Returns a / 2^bits (bits from 0 up) and a x 2^bits (the result below 2^64, exact).
BigFixed BigShiftRight(const BigFixed& a, int bits);
BigFixed BigShiftLeft(const BigFixed& a, int bits);
// Returns the number of leading zero bits of a, 64 x count for zero.
int BigLeadingZeros(const BigFixed& a);

// Returns ln 2 and pi with count words (below kBigMaxWords), each within 2 units of the last
// word of the constant: computed afresh by their series (2 atanh(1/3) and Machin's formula)
// with a guard word, whose truncations add up to far less than one unit.
BigFixed BigLnTwo(int count);
BigFixed BigPi(int count);

}  // namespace torvanix::soft
