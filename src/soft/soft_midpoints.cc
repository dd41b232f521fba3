// The rounding tests of the primitives: whether an approximation, of 128 bits or of all the
// careful path's words, lies far enough from every midpoint for its error bound to decide.
#include <cassert>

#include "soft/soft_careful.h"
#include "soft/soft_fixed.h"

namespace torvanix::soft {
namespace {

// Returns how many low bits of a normalized 128-bit significand fall below the last kept bit
// of the Extended result at this exponent: 64 for normal results, more below the normal range.
int DroppedBitCount(int exponent) {
  return exponent >= kMinNormalExponent ? 64 : 64 + (kMinNormalExponent - exponent);
}

// Returns the bits below position count (from 1 to 128) as a mask.
UInt128 LowMask(int count) {
  assert(count >= 1 && count <= 128);
  return count == 128 ? ~UInt128() : (UInt128(1) << count) - UInt128(1);
}

// Returns significand with its low droppedBits (64 to 128) replaced by a value just above
// or just below their midpoint: it rounds as any value on that side does, and never ties.
UInt128 OnSameSide(UInt128 significand, int droppedBits, bool above) {
  const UInt128 half = UInt128(1) << (droppedBits - 1);
  return (significand & ~LowMask(droppedBits)) | (above ? half + UInt128(1) : half - UInt128(1));
}

// value normalized (top bit of the integer word set), with its exponent and the error
// scaled alike.
struct Normalized {
  BigFixed value;
  int exponent = 0;  // of the leading bit
  BigFixed error;
};

Normalized Normalize(const BigApproximation& approximation) {
  const int shift = BigLeadingZeros(approximation.value);
  BigFixed error = BigFromInteger(approximation.value.count, 0);
  error.words[error.count - 1] = approximation.error;
  return {BigShiftLeft(approximation.value, shift), approximation.scale + 63 - shift,
          BigShiftLeft(error, shift)};
}

// Returns the top 128 bits of a.
UInt128 TopBits(const BigFixed& a) {
  return UInt128(a.words[0], a.words[1]);
}

// Returns how many of the top bits the Extended result keeps at this exponent: 64 for
// normal results, fewer (down to none or below) under the normal range.
int KeptBitCount(int exponent) {
  return exponent >= kMinNormalExponent ? 64 : 64 - (kMinNormalExponent - exponent);
}

// Returns the distance from the bits of value after the first kept ones to their half (the
// next bit; for kept = -1 one bit above the top word), and says whether they lie above it.
BigFixed DistanceToHalf(const BigFixed& value, int kept, bool& above) {
  const int count = value.count;
  BigFixed dropped = value;
  for (int bit = 0; bit < kept; ++bit)
    dropped.words[bit / 64] &= ~(std::uint64_t{1} << (63 - bit % 64));
  if (kept == -1) {  // 2^(64 count) - value
    above = false;
    BigFixed complement = BigFromInteger(count, 0);
    for (int i = 0; i < count; ++i) complement.words[i] = ~dropped.words[i];
    return BigAdd(complement, BigFromBits(count, 1, 64 * (count - 1)));
  }
  BigFixed half = BigFromInteger(count, 0);
  half.words[kept / 64] = std::uint64_t{1} << (63 - kept % 64);
  above = BigCompare(dropped, half) > 0;
  return above ? BigSubtract(dropped, half) : BigSubtract(half, dropped);
}

}  // namespace

Decision RoundApproximationBeyondNormal(const Approximation& approximation, ExtendedBits& result) {
  const UInt128 significand = approximation.significand;
  assert(significand.High() >> 63 == 1 && approximation.error < (std::uint64_t{1} << 62));
  const int dropped = DroppedBitCount(approximation.exponent);
  if (dropped > 128) {
    // Below half the smallest denormal, which lies 2^128 units up when one bit short.
    if (dropped == 129 && ~significand < UInt128(approximation.error)) return Decision::TooClose;
    result = Zero(approximation.negative);
    return Decision::Decided;
  }
  // The exact value lies within error of the approximation; the nearest midpoint must not.
  const UInt128 droppedBits = significand & LowMask(dropped);
  const UInt128 half = UInt128(1) << (dropped - 1);
  const UInt128 distance = droppedBits > half ? droppedBits - half : half - droppedBits;
  if (distance <= UInt128(approximation.error)) return Decision::TooClose;
  result = RoundToExtended({approximation.negative, approximation.exponent,
                            OnSameSide(significand, dropped, droppedBits > half), false});
  return Decision::Decided;
}

Decision RoundBigApproximation(const BigApproximation& approximation, ExtendedBits& result) {
  // Step 1: enough bits below the result's must be left to judge the error by.
  if (BigLeadingZeros(approximation.value) > 64 * approximation.value.count - 192) {
    return Decision::TooClose;
  }
  const Normalized normalized = Normalize(approximation);
  const int kept = KeptBitCount(normalized.exponent);
  // Step 2: the distance to the midpoint against the error; below a quarter of the smallest
  // denormal (kept under -1) the midpoint is farther than any error allowed here.
  bool above = false;
  if (kept >= -1 &&
      BigCompare(DistanceToHalf(normalized.value, kept, above), normalized.error) <= 0) {
    return Decision::TooClose;
  }
  if (kept <= -1) {
    result = Zero(approximation.negative);
    return Decision::Decided;
  }
  // Step 3: the top 128 bits with their dropped part on the decided side of the midpoint.
  result = RoundToExtended({approximation.negative, normalized.exponent,
                            OnSameSide(TopBits(normalized.value), 128 - kept, above), false});
  return Decision::Decided;
}

ExtendedBits RoundBigAsExact(const BigApproximation& approximation) {
  const Normalized normalized = Normalize(approximation);
  bool sticky = false;
  for (int i = 2; i < normalized.value.count; ++i)
    sticky = sticky || normalized.value.words[i] != 0;
  return RoundToExtended(
      {approximation.negative, normalized.exponent, TopBits(normalized.value), sticky});
}

}  // namespace torvanix::soft
