// The reset forms of the basic instructions (FADD, FSUB, FMUL, FDIV, FCOMI, an FPREM step,
// FRNDINT and FSCALE) inline on their common path: normal operands and a normal result, taken
// straight from the bits and rounded to nearest even at 64 bits with no working form between.
// Everything else (zeros, denormals, infinities, NaNs, unsupported encodings, results beyond
// or below the normal range, and the alignments the common path leaves) goes out of line, to
// the instruction's whole body, which gives the same bits for the common cases too. Only
// soft_extended.h and soft_common_load_store.h include this file, after the declarations.
#pragma once

#include <bit>
#include <cstdint>

#include "base/ieee.h"
#include "base/wide_integer.h"
#include "base/x87_constants.h"
#include "soft/soft_round.h"

namespace torvanix::soft {

// The instructions' whole bodies, for what the common path leaves.
ExtendedBits AddSlowly(ExtendedBits a, ExtendedBits b, bool flipRight);
ExtendedBits MultiplySlowly(ExtendedBits a, ExtendedBits b);
ExtendedBits DivideSlowly(ExtendedBits a, ExtendedBits b);
Order CompareSlowly(ExtendedBits a, ExtendedBits b);
ExtendedBits PartialRemainderSlowly(ExtendedBits a, ExtendedBits divisor, bool& incomplete);
ExtendedBits RoundToIntegerSlowly(ExtendedBits x);
ExtendedBits ScaleSlowly(ExtendedBits x, ExtendedBits n);

namespace common_path {

// Returns the biased exponent field of x.
constexpr int BiasedExponent(ExtendedBits x) {
  return x.signExponent & ExtendedFormat::kExponentMask;
}

// Returns the sign bit of x as its word holds it (8000 or 0).
constexpr std::uint16_t SignOf(ExtendedBits x) {
  return x.signExponent & ExtendedFormat::kSignBit;
}

// True when a and b are both normal, tested together with one branch: each biased exponent
// from 1 to 7FFE and both integer bits set.
constexpr bool AreNormal(ExtendedBits a, ExtendedBits b) {
  const unsigned aExponent = (a.signExponent & ExtendedFormat::kExponentMask) - 1u;
  const unsigned bExponent = (b.signExponent & ExtendedFormat::kExponentMask) - 1u;
  const unsigned highest = ExtendedFormat::kExponentAllOnes - 1;
  return (aExponent < highest) & (bExponent < highest) &
         ((a.significand & b.significand) >> 63 != 0);
}

// True when a biased exponent, before the rounding, lets the common path finish: the result
// normal, and a carry of the rounding still below the infinities.
constexpr bool IsCommonExponent(int biased) {
  return biased >= 1 && biased < kMaxNormalExponent + ExtendedFormat::kBias;
}

// Returns kept (leading 1 at bit 63) rounded to nearest even on the 64 bits below it, with
// the biased exponent and the sign word; a carry out of all 64 bits gives 1.0 x 2. Rounding up
// is dropped >= half + 1 - odd: above half, or at half with an odd kept word.
inline ExtendedBits RoundAndPack(std::uint16_t sign, int biased, std::uint64_t kept,
                                 std::uint64_t dropped) {
  std::uint64_t rounded = 0;
  const bool carry = __builtin_add_overflow(kept, dropped >= kGuardHalf + 1 - (kept & 1), &rounded);
  rounded |= static_cast<std::uint64_t>(carry) << 63;
  return {rounded, static_cast<std::uint16_t>(sign | (biased + (carry ? 1 : 0)))};
}

// Returns the 128-bit product hi:lo of two normal significands with its leading 1 moved to
// bit 127, and how far that lifted the exponent (0 or 1), without a branch.
inline UInt128 NormalizedProduct(std::uint64_t a, std::uint64_t b, int& lift) {
  const UInt128 product = UInt128::MultiplyFull(a, b);
  lift = static_cast<int>(product.High() >> 63);
  return product << (1 - lift);
}

// Returns the quotient of high:low by divisor and its remainder; high must be below divisor,
// so that the quotient fits a word.
inline std::uint64_t DivideWord(std::uint64_t high, std::uint64_t low, std::uint64_t divisor,
                                std::uint64_t& remainder) {
  return DivideWithRemainder(UInt128(high, low), divisor, remainder).Low();
}

}  // namespace common_path

// Returns a + b, b's sign flipped for a subtraction. The common path takes two normals less
// than 64 binades apart: their exact sum in two words, normalized, rounded once.
inline ExtendedBits AddSigned(ExtendedBits a, ExtendedBits b, bool flipRight) {
  using namespace common_path;
  // Step 1: the common path's operands, the larger magnitude first; its sign is the result's.
  if (!AreNormal(a, b)) [[unlikely]]
    return AddSlowly(a, b, flipRight);
  b.signExponent ^= flipRight ? ExtendedFormat::kSignBit : 0;
  const bool aLarger = BiasedExponent(a) > BiasedExponent(b) ||
                       (BiasedExponent(a) == BiasedExponent(b) && a.significand >= b.significand);
  const ExtendedBits big = aLarger ? a : b;
  const ExtendedBits small = aLarger ? b : a;
  const int distance = BiasedExponent(big) - BiasedExponent(small);
  if (distance >= 64) [[unlikely]]
    return AddSlowly(a, b, false);
  // Step 2: the smaller significand aligned into two words, exactly (the low word's shift
  // in two parts, so that a distance of 0 shifts by no more than 63).
  const std::uint64_t smallHigh = small.significand >> distance;
  const std::uint64_t smallLow = (small.significand << (63 - distance)) << 1;
  int biased = BiasedExponent(big);
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  if (SignOf(a) == SignOf(b)) {
    // Step 3: a sum that carries out shifts down, the lost bit jammed into bit 0.
    high = big.significand + smallHigh;
    low = smallLow;
    if (high < smallHigh) {
      low = (low >> 1) | (high << 63) | (low & 1);
      high = (high >> 1) | ExtendedFormat::kIntegerBit;
      ++biased;
    }
  } else {
    // Step 3: a difference shifts up past its cancelled bits. Only operands at most one
    // binade apart cancel the whole high word; they go out of line unless they are equal.
    low = 0 - smallLow;
    high = big.significand - smallHigh - (smallLow != 0 ? 1 : 0);
    if (high == 0) [[unlikely]] {
      if (low == 0) return {0, 0};  // an exact cancellation is +0 when rounding to nearest
      return AddSlowly(a, b, false);
    }
    const int shift = std::countl_zero(high);
    high = (high << shift) | ((low >> 1) >> (63 - shift));
    low <<= shift;
    biased -= shift;
  }
  // Step 4: round.
  if (!IsCommonExponent(biased)) [[unlikely]]
    return AddSlowly(a, b, false);
  return RoundAndPack(SignOf(big), biased, high, low);
}

inline ExtendedBits Add(ExtendedBits a, ExtendedBits b) {
  return AddSigned(a, b, false);
}

inline ExtendedBits Subtract(ExtendedBits a, ExtendedBits b) {
  return AddSigned(a, b, true);
}

// The common path: two normals whose product is normal, rounded once from its 128 bits.
inline ExtendedBits Multiply(ExtendedBits a, ExtendedBits b) {
  using namespace common_path;
  // Step 1: the common path's operands.
  if (!AreNormal(a, b)) [[unlikely]]
    return MultiplySlowly(a, b);
  // Step 2: (sa / 2^63) (sb / 2^63) lies in [1, 4): the exponents' sum, plus one when the
  // product reaches 2.
  int lift = 0;
  const UInt128 product = NormalizedProduct(a.significand, b.significand, lift);
  const int biased = BiasedExponent(a) + BiasedExponent(b) - ExtendedFormat::kBias + lift;
  // Step 3: round.
  if (!IsCommonExponent(biased)) [[unlikely]]
    return MultiplySlowly(a, b);
  return RoundAndPack(SignOf(a) ^ SignOf(b), biased, product.High(), product.Low());
}

// The common path: two normals whose quotient is normal, from one word division whose
// remainder tells the rounding: up when it exceeds half the divisor (never exactly half).
inline ExtendedBits Divide(ExtendedBits a, ExtendedBits b) {
  using namespace common_path;
  // Step 1: the common path's operands.
  if (!AreNormal(a, b)) [[unlikely]]
    return DivideSlowly(a, b);
  // Step 2: the dividend scaled so that the quotient has its leading 1 at bit 63.
  const bool below = a.significand < b.significand;
  const std::uint64_t high = below ? a.significand : a.significand >> 1;
  const std::uint64_t low = below ? 0 : a.significand << 63;
  const int biased =
      BiasedExponent(a) - BiasedExponent(b) + ExtendedFormat::kBias - (below ? 1 : 0);
  if (!IsCommonExponent(biased)) [[unlikely]]
    return DivideSlowly(a, b);
  // Step 3: divide and round; a quotient of all ones never rounds up (the remainder would
  // have to exceed half the divisor with the dividend below 2^64 times it), so no carry.
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = DivideWord(high, low, b.significand, remainder);
  const std::uint64_t up = remainder > b.significand - remainder ? 1 : 0;
  return {quotient + up, static_cast<std::uint16_t>((SignOf(a) ^ SignOf(b)) | biased)};
}

// The common path: two values each normal or a zero, in sign and magnitude.
inline Order Compare(ExtendedBits a, ExtendedBits b) {
  using namespace common_path;
  const bool aZero = (a.signExponent & ExtendedFormat::kExponentMask) == 0 && a.significand == 0;
  const bool bZero = (b.signExponent & ExtendedFormat::kExponentMask) == 0 && b.significand == 0;
  if (!(IsNormal(a) || aZero) || !(IsNormal(b) || bZero)) [[unlikely]] {
    return CompareSlowly(a, b);
  }
  // Step 1: different signs: the negative one is below, unless both are zeros.
  if (SignOf(a) != SignOf(b)) {
    if (aZero && bZero) return Order::Equal;
    return SignOf(a) != 0 ? Order::Below : Order::Above;
  }
  // Step 2: the same sign: the magnitudes by exponent, then significand, turned when negative.
  const UInt128 aMagnitude(BiasedExponent(a), a.significand);
  const UInt128 bMagnitude(BiasedExponent(b), b.significand);
  if (aMagnitude == bMagnitude) return Order::Equal;
  return (aMagnitude > bMagnitude) == (SignOf(a) == 0) ? Order::Above : Order::Below;
}

// The common path: a normal dividend less than 64 binades above a normal divisor, so that the
// step is complete, or below it, so that a comes back as it is; the remainder normal.
inline ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  using namespace common_path;
  // Step 1: the common path's operands.
  const int distance = BiasedExponent(a) - BiasedExponent(divisor);
  if (!AreNormal(a, divisor) || distance >= kCompleteStepGap) [[unlikely]] {
    return PartialRemainderSlowly(a, divisor, incomplete);
  }
  incomplete = false;
  if (distance < 0) return a;
  // Step 2: (sa x 2^distance) mod sb, at most 127 by 64 bits with a quotient below 2^64.
  const std::uint64_t high = distance == 0 ? 0 : a.significand >> (64 - distance);
  const std::uint64_t low = a.significand << distance;
  std::uint64_t remainder = 0;
  DivideWord(high, low, divisor.significand, remainder);
  if (remainder == 0) return {0, SignOf(a)};
  // Step 3: the remainder, exact, as a value of the divisor's binade and below.
  const int shift = std::countl_zero(remainder);
  const int biased = BiasedExponent(divisor) - shift;
  if (biased < 1) [[unlikely]]
    return PartialRemainderSlowly(a, divisor, incomplete);
  return {remainder << shift, static_cast<std::uint16_t>(SignOf(a) | biased)};
}

// The common path: a normal value, to nearest even. From 2^63 on it is an integer already;
// below 1 it rounds to a zero of its sign or to one; between, the fraction below its units
// decides, and the integer is normalized again.
inline ExtendedBits RoundToInteger(ExtendedBits x) {
  using namespace common_path;
  // Step 1: the common path's operand.
  if (!IsNormal(x)) [[unlikely]]
    return RoundToIntegerSlowly(x);
  const int exponent = BiasedExponent(x) - ExtendedFormat::kBias;
  if (exponent >= 63) return x;
  // Step 2: below 1: one when above one half, else zero (one half ties to even zero).
  if (exponent < 0) {
    if (exponent == -1 && x.significand > ExtendedFormat::kIntegerBit) {
      return {ExtendedFormat::kIntegerBit,
              static_cast<std::uint16_t>(SignOf(x) | ExtendedFormat::kBias)};
    }
    return {0, SignOf(x)};
  }
  // Step 3: the integer part, rounded on the fraction against one half, ties to even.
  const int shift = 63 - exponent;
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  const std::uint64_t fraction = x.significand & ((half << 1) - 1);
  if (fraction == 0) return x;
  std::uint64_t integer = x.significand >> shift;
  integer += fraction > half || (fraction == half && (integer & 1) != 0) ? 1 : 0;
  // Step 4: the integer, at least 1, normalized.
  const int leadingZeros = std::countl_zero(integer);
  return {integer << leadingZeros,
          static_cast<std::uint16_t>(SignOf(x) | (ExtendedFormat::kBias + 63 - leadingZeros))};
}

// The common path: a normal x and a normal n whose truncation keeps x normal, which needs no
// rounding: only the exponent moves.
inline ExtendedBits Scale(ExtendedBits x, ExtendedBits n) {
  using namespace common_path;
  // Step 1: the common path's operands; a scale of 2^15 or more leaves the range.
  const int scaleExponent = BiasedExponent(n) - ExtendedFormat::kBias;
  if (!AreNormal(x, n) || scaleExponent >= 15) [[unlikely]]
    return ScaleSlowly(x, n);
  // Step 2: n truncated towards zero, and the exponent moved by it.
  int scale = scaleExponent < 0 ? 0 : static_cast<int>(n.significand >> (63 - scaleExponent));
  scale = SignOf(n) != 0 ? -scale : scale;
  const int biased = BiasedExponent(x) + scale;
  if (biased < 1 || biased > kMaxNormalExponent + ExtendedFormat::kBias) [[unlikely]] {
    return ScaleSlowly(x, n);
  }
  return {x.significand, static_cast<std::uint16_t>(SignOf(x) | biased)};
}

}  // namespace torvanix::soft
