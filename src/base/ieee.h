// The IEEE vocabulary every part shares: the fields of the three binary formats the program
// meets (binary32, binary64 and the x87's 80-bit double-extended format), what the units'
// instructions exchange besides single values, and the round-to-nearest-even shift that the
// number conversions use.
#pragma once

#include <cassert>
#include <cstdint>

namespace torvanix {

// binary32: 1 sign bit, 8 exponent bits biased by 127, 23 stored fraction bits.
struct SingleFormat {
  using Bits = std::uint32_t;
  static constexpr int kFractionBits = 23;
  static constexpr int kBias = 127;
  static constexpr int kExponentAllOnes = 0xFF;          // infinities and NaNs
  static constexpr Bits kSignBit = 0x80000000;           // bit 31
  static constexpr Bits kExponentField = 0x7F800000;     // bits 30 to 23
  static constexpr Bits kFractionMask = 0x007FFFFF;      // the stored fraction
  static constexpr Bits kHiddenBit = 0x00800000;         // 2^23, the leading bit of a normal value
  static constexpr Bits kQuietBit = 0x00400000;          // top fraction bit, set in a quiet NaN
  static constexpr Bits kPositiveInfinity = 0x7F800000;  // exponent all ones, fraction 0
  static constexpr Bits kDefaultNaN = 0xFFC00000;        // the x87's indefinite: quiet, sign set

  // Returns the biased exponent of a pattern (in the low 32 bits).
  static constexpr int BiasedExponentOf(std::uint64_t bits) {
    return static_cast<int>((bits & kExponentField) >> kFractionBits);
  }
};

// binary64: 1 sign bit, 11 exponent bits biased by 1023, 52 stored fraction bits.
struct DoubleFormat {
  using Bits = std::uint64_t;
  static constexpr int kFractionBits = 52;
  static constexpr int kBias = 1023;
  static constexpr int kExponentAllOnes = 0x7FF;                 // infinities and NaNs
  static constexpr Bits kSignBit = 0x8000000000000000;           // bit 63
  static constexpr Bits kExponentField = 0x7FF0000000000000;     // bits 62 to 52
  static constexpr Bits kFractionMask = 0x000FFFFFFFFFFFFF;      // the stored fraction
  static constexpr Bits kHiddenBit = 0x0010000000000000;         // 2^52
  static constexpr Bits kQuietBit = 0x0008000000000000;          // top fraction bit
  static constexpr Bits kPositiveInfinity = 0x7FF0000000000000;  // exponent all ones, fraction 0
  static constexpr Bits kDefaultNaN = 0xFFF8000000000000;        // the x87's indefinite

  // Returns the biased exponent of a pattern.
  static constexpr int BiasedExponentOf(Bits bits) {
    return static_cast<int>((bits & kExponentField) >> kFractionBits);
  }
};

// The x87's double-extended format: 1 sign bit, 15 exponent bits biased by 16383, and a
// 64-bit significand whose leading (integer) bit is stored, not implied.
struct ExtendedFormat {
  static constexpr int kSignificandBits = 64;
  static constexpr int kBias = 16383;
  static constexpr int kExponentAllOnes = 0x7FFF;         // infinities and NaNs
  static constexpr std::uint16_t kSignBit = 0x8000;       // bit 15 of the sign-exponent word
  static constexpr std::uint16_t kExponentMask = 0x7FFF;  // bits 14 to 0 of that word
  static constexpr std::uint64_t kIntegerBit = 0x8000000000000000;  // the explicit leading bit
  static constexpr std::uint64_t kQuietBit = 0x4000000000000000;    // first fraction bit of a NaN
};

// An 80-bit value as FSTP m80 stores it: the significand in the low eight bytes, then the
// sign and biased exponent. Both units exchange Extended values in this form.
struct ExtendedBits {
  std::uint64_t significand = 0;
  std::uint16_t signExponent = 0;

  friend constexpr bool operator==(const ExtendedBits&, const ExtendedBits&) = default;
};

// The two numbers FPTAN leaves, in a unit's form of an Extended value: y / x is the tangent
// (the x87 gives x = 1). The operations form such pairs of their own in the reduction.
template <typename Value>
struct TangentPair {
  Value x;
  Value y;

  friend constexpr bool operator==(const TangentPair&, const TangentPair&) = default;
};

// FCOMI's answer in EFLAGS: none set above, CF below, ZF equal, all three unordered.
struct ComparisonFlags {
  bool carry = false;
  bool parity = false;
  bool zero = false;

  friend constexpr bool operator==(const ComparisonFlags&, const ComparisonFlags&) = default;
};

// Returns value / 2^shift rounded to the nearest integer, an exact half to the even one.
constexpr std::uint64_t ShiftRightRoundingToEven(std::uint64_t value, int shift) {
  assert(shift >= 0 && shift < 64);
  if (shift == 0) return value;
  const std::uint64_t kept = value >> shift;
  const std::uint64_t dropped = value & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  return kept + ((dropped > half || (dropped == half && (kept & 1) != 0)) ? 1 : 0);
}

}  // namespace torvanix
