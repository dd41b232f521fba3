// The rounding every software operation ends with, and the NaN pick of two operands.
#include "soft/soft_round.h"

#include <cassert>

namespace torvanix::soft {
namespace {

// Returns the 80-bit encoding of a sign, a biased exponent field and a significand.
constexpr ExtendedBits Pack(bool negative, int biasedExponent, std::uint64_t significand) {
  return {significand,
          static_cast<std::uint16_t>((negative ? ExtendedFormat::kSignBit : 0) | biasedExponent)};
}

// Returns true when kept + dropped/2^64 (+ sticky) rounds up to nearest, ties to even.
constexpr bool RoundsUp(std::uint64_t kept, std::uint64_t dropped, bool sticky) {
  if (dropped != kGuardHalf) return dropped > kGuardHalf;
  return sticky || (kept & 1) != 0;
}

// Returns a value below the normal range (exponent under -16382) as a denormal, rounded
// once at the position its exponent gives; a carry into bit 63 yields the smallest normal.
ExtendedBits RoundBelowNormalRange(bool negative, int exponent, UInt128 significand, bool sticky) {
  // Step 1: the denormal's integer is significand / 2^(64 + shift); shift is at least 1.
  const int shift = kMinNormalExponent - exponent;
  if (shift > 64) return Zero(negative);  // below half the smallest denormal
  // Step 2: bring the rounding position to bit 64, folding what falls off into sticky.
  const UInt128 droppedBits = significand & ((UInt128(1) << shift) - UInt128(1));
  sticky = sticky || !droppedBits.IsZero();
  const UInt128 aligned = significand >> shift;
  const std::uint64_t kept = aligned.High();
  // Step 3: round; the biased exponent is 1 exactly when the carry reaches bit 63.
  const std::uint64_t rounded = kept + (RoundsUp(kept, aligned.Low(), sticky) ? 1 : 0);
  return Pack(negative, (rounded & ExtendedFormat::kIntegerBit) != 0 ? 1 : 0, rounded);
}

}  // namespace

ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b) {
  const bool aIsNaN = Classify(a) == ExtendedClass::NaN;
  const bool bIsNaN = Classify(b) == ExtendedClass::NaN;
  assert(aIsNaN || bIsNaN);
  if (!bIsNaN) return QuietNaN(a);
  if (!aIsNaN) return QuietNaN(b);
  if (a.significand != b.significand) return QuietNaN(a.significand > b.significand ? a : b);
  // Equal payloads: the sign is set only when both are negative.
  return QuietNaN({a.significand, static_cast<std::uint16_t>(a.signExponent & b.signExponent)});
}

ExtendedBits RoundToExtendedSlowly(const Unpacked& value) {
  // Step 1: normalize, so that the kept bits are the top 64.
  UInt128 significand = value.significand;
  if (significand.IsZero()) return Zero(value.negative);
  int exponent = value.exponent;
  const int leadingZeros = significand.CountLeadingZeros();
  assert(!value.sticky || leadingZeros <= kLeadingBit - 64);
  if (leadingZeros != 0) {
    significand <<= leadingZeros;
    exponent -= leadingZeros;
  }
  if (exponent < kMinNormalExponent) {
    return RoundBelowNormalRange(value.negative, exponent, significand, value.sticky);
  }
  // Step 2: round the top 64 bits on the low 64 and sticky; a carry out is 2^64 = 1.0 x 2.
  std::uint64_t kept = significand.High();
  if (RoundsUp(kept, significand.Low(), value.sticky)) {
    if (++kept == 0) {
      kept = ExtendedFormat::kIntegerBit;
      ++exponent;
    }
  }
  if (exponent > kMaxNormalExponent) return Infinity(value.negative);
  return Pack(value.negative, exponent + ExtendedFormat::kBias, kept);
}

}  // namespace torvanix::soft
