// The rounding test of the primitives' 128-bit approximations.
#include "fpu/soft_fixed.h"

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

}  // namespace

Decision RoundApproximation(const Approximation& approximation, ExtendedBits& result) {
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
  // Any value on the same side of the midpoint rounds alike; this one has no tie.
  const UInt128 sameSide = droppedBits > half ? half + UInt128(1) : half - UInt128(1);
  result = RoundToExtended({approximation.negative, approximation.exponent,
                            (significand & ~LowMask(dropped)) | sameSide, false});
  return Decision::Decided;
}

}  // namespace torvanix::soft
