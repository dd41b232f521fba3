// FADD and FSUB: the exact sum of two 80-bit values, rounded once to 64 bits.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns the smaller significand aligned below the larger one's, distance binades down,
// with the larger one's bits in the top word. Up to 63 binades the 128 bits hold it
// exactly; beyond, what falls off is jammed into bit 0. That is enough for the rounding:
// the sum keeps at least 62 bits below its round bit, so a rest wholly below bit 0 changes
// no decision as long as it is not read as zero.
inline UInt128 Align(std::uint64_t smaller, int distance) {
  if (distance < 64) return UInt128(smaller, 0) >> distance;
  if (distance >= 128) return UInt128(1);
  const int shift = distance - 64;
  const bool lost = shift != 0 && (smaller << (64 - shift)) != 0;
  return UInt128((smaller >> shift) | (lost ? 1 : 0));
}

// Returns the exact sum of two finite non-zero values with normalized significands, for the
// one rounding; a zero significand when they cancel exactly.
inline Unpacked SumNonZero(const Unpacked& a, const Unpacked& b) {
  // Step 1: the larger magnitude first; its sign is the result's.
  const std::uint64_t aSignificand = a.significand.High();
  const std::uint64_t bSignificand = b.significand.High();
  const bool aLarger =
      a.exponent > b.exponent || (a.exponent == b.exponent && aSignificand >= bSignificand);
  const bool negative = aLarger ? a.negative : b.negative;
  int exponent = aLarger ? a.exponent : b.exponent;
  const int distance = aLarger ? a.exponent - b.exponent : b.exponent - a.exponent;
  // Step 2: align.
  const UInt128 big(aLarger ? aSignificand : bSignificand, 0);
  const UInt128 small = Align(aLarger ? bSignificand : aSignificand, distance);
  // Step 3: a sum keeps its leading bit unless it carries out, when the bit shifted out
  // is jammed into bit 0; a difference may cancel down to any bit, or to zero.
  if (a.negative == b.negative) {
    UInt128 sum = big + small;
    if (sum < big) {
      sum = (sum >> 1) | UInt128(ExtendedFormat::kIntegerBit, sum.Low() & 1);
      ++exponent;
    }
    return {negative, exponent, sum, false};
  }
  return {negative, exponent, big - small, false};
}

// Returns the rounded sum of two finite non-zero values: an exact cancellation is +0, or -0
// when rounding down.
inline ExtendedBits AddNonZero(const Unpacked& a, const Unpacked& b, Environment& env) {
  const Unpacked sum = SumNonZero(a, b);
  if (sum.significand.IsZero()) return Zero(env.RoundingMode() == Rounding::Down);
  return RoundUnderControl(sum, env);
}

// Returns a + b for operands of which at least one is not a normal value; b's sign is
// flipped for a subtraction, but a NaN b keeps the sign it was given.
[[gnu::noinline]] ExtendedBits AddSpecial(ExtendedBits a, ExtendedBits b, bool flipRight,
                                          Environment& env) {
  UnpackedPair pair = UnpackPair(a, b);
  pair.right.value.negative = pair.right.value.negative != flipRight;
  if (pair.HasNaN()) return NaNResult(a, b, pair, env);
  const Unpacked& left = pair.left.value;
  const Unpacked& right = pair.right.value;
  if (pair.leftInfinite && pair.rightInfinite && left.negative != right.negative) {
    return Invalid(env);  // +inf + -inf
  }
  RaiseForDenormals(pair, env);
  if (pair.leftInfinite) return Infinity(left.negative);
  if (pair.rightInfinite) return Infinity(right.negative);
  // Zeros: x + 0 is x, rounded to the precision (a pseudo-denormal gets exponent 1); two
  // zeros of different signs give +0, or -0 when rounding down.
  if (pair.leftZero && pair.rightZero) {
    if (left.negative == right.negative) return Zero(left.negative);
    return Zero(env.RoundingMode() == Rounding::Down);
  }
  if (pair.rightZero) return RoundUnderControl(left, env);
  if (pair.leftZero) return RoundUnderControl(right, env);
  return AddNonZero(left, right, env);
}

// Returns a + b under env's control word, where b's sign is flipped for a subtraction.
inline ExtendedBits AddUnderControl(ExtendedBits a, ExtendedBits b, bool flipRight,
                                    Environment& env) {
  if (!IsNormal(a) || !IsNormal(b)) return AddSpecial(a, b, flipRight, env);
  Unpacked right = UnpackNormal(b);
  right.negative = right.negative != flipRight;
  return AddNonZero(UnpackNormal(a), right, env);
}

}  // namespace

ExtendedBits AddSlowly(ExtendedBits a, ExtendedBits b, bool flipRight) {
  // Steps 1 and 2: everything but two normals to the special cases, where they are unpacked.
  if (!IsNormal(a) || !IsNormal(b)) {
    Environment reset;
    return AddSpecial(a, b, flipRight, reset);
  }
  // Steps 3 and 4: the sum and its rounding.
  Unpacked right = UnpackNormal(b);
  right.negative = right.negative != flipRight;
  const Unpacked sum = SumNonZero(UnpackNormal(a), right);
  if (sum.significand.IsZero()) return Zero(false);
  return RoundToExtended(sum);
}

ExtendedBits Add(ExtendedBits a, ExtendedBits b, Environment& env) {
  return AddUnderControl(a, b, false, env);
}

ExtendedBits Subtract(ExtendedBits a, ExtendedBits b, Environment& env) {
  return AddUnderControl(a, b, true, env);
}

}  // namespace torvanix::soft
