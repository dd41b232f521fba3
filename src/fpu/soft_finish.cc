// Operand classes, NaN rules and the two roundings of the elementary primitives.
#include "fpu/soft_finish.h"

#include <bit>

namespace torvanix::soft {
namespace {

constexpr int kMinNormalBiased = 1;  // the biased exponent of the smallest normal value

constexpr ExtendedBits Make(bool negative, int biasedExponent, std::uint64_t significand) {
  return {significand,
          static_cast<std::uint16_t>((negative ? ExtendedFormat::kSignBit : 0) | biasedExponent)};
}

// Returns the bits of value below position count (count from 1 to 128) as a mask.
UInt128 LowMask(int count) {
  assert(count >= 1 && count <= 128);
  return count == 128 ? ~UInt128() : (UInt128(1) << count) - UInt128(1);
}

// Returns how many low bits of a normalized 128-bit significand fall below the last kept bit
// of the Extended result at this exponent: 64 for normal results, more below the normal range.
int DroppedBitCount(int exponent) {
  const int biased = exponent + ExtendedFormat::kBias;
  return biased >= kMinNormalBiased ? 64 : 64 + (kMinNormalBiased - biased);
}

}  // namespace

Operand SplitOperand(ExtendedBits x) {
  const bool negative = (x.signExponent & ExtendedFormat::kSignBit) != 0;
  const int biased = x.signExponent & ExtendedFormat::kExponentMask;
  const bool integerBit = (x.significand & ExtendedFormat::kIntegerBit) != 0;
  if (biased == ExtendedFormat::kExponentAllOnes) {
    if (!integerBit) return {OperandClass::Invalid, negative, 0, 0};
    const bool infinite = x.significand == ExtendedFormat::kIntegerBit;
    return {infinite ? OperandClass::Infinity : OperandClass::NaN, negative, 0, x.significand};
  }
  if (biased == 0) {
    if (x.significand == 0) return {OperandClass::Zero, negative, 0, 0};
    // Denormals and pseudo-denormals both weigh their bits as at the smallest normal exponent.
    const int shift = std::countl_zero(x.significand);
    return {OperandClass::Finite, negative, kMinNormalBiased - ExtendedFormat::kBias - shift,
            x.significand << shift};
  }
  if (!integerBit) return {OperandClass::Invalid, negative, 0, 0};
  return {OperandClass::Finite, negative, biased - ExtendedFormat::kBias, x.significand};
}

ExtendedBits MakeZero(bool negative) {
  return Make(negative, 0, 0);
}
ExtendedBits MakeInfinity(bool negative) {
  return Make(negative, ExtendedFormat::kExponentAllOnes, ExtendedFormat::kIntegerBit);
}
ExtendedBits MakeDefaultNaN() {
  return Make(true, ExtendedFormat::kExponentAllOnes,
              ExtendedFormat::kIntegerBit | ExtendedFormat::kQuietBit);
}

bool IsNaN(ExtendedBits x) {
  return SplitOperand(x).kind == OperandClass::NaN;
}

ExtendedBits PropagateNaN(ExtendedBits a) {
  assert(IsNaN(a));
  return {a.significand | ExtendedFormat::kQuietBit, a.signExponent};
}

ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b) {
  if (!IsNaN(b)) return PropagateNaN(a);
  if (!IsNaN(a)) return PropagateNaN(b);
  const ExtendedBits quietA = PropagateNaN(a), quietB = PropagateNaN(b);
  if (quietA.significand != quietB.significand) {
    return quietA.significand > quietB.significand ? quietA : quietB;
  }
  return (quietA.signExponent & ExtendedFormat::kSignBit) == 0 ? quietA : quietB;
}

ExtendedBits RoundWide(bool negative, int exponent, UInt128 significand, bool sticky) {
  const int dropped = DroppedBitCount(exponent);
  assert(dropped > 64 || significand.High() >> 63 == 1);
  if (dropped > 128) return MakeZero(negative);  // below half the smallest denormal
  // Step 1: split into the kept bits, the half below them and the rest.
  const UInt128 droppedBits = significand & LowMask(dropped);
  const UInt128 half = UInt128(1) << (dropped - 1);
  std::uint64_t kept = dropped == 128 ? 0 : (significand >> dropped).Low();
  // Step 2: round to nearest, an exact half to even.
  const bool above = droppedBits > half || (droppedBits == half && sticky);
  if (above || (droppedBits == half && !sticky && (kept & 1) != 0)) ++kept;
  // Step 3: a carry out of the top bit moves to the next binade; below the normal range the
  // integer bit tells a denormal (field 0) from the smallest normal (field 1).
  int biased = exponent + ExtendedFormat::kBias;
  if (dropped > 64) return Make(negative, kept >> 63 != 0 ? kMinNormalBiased : 0, kept);
  if (kept == 0) {
    kept = ExtendedFormat::kIntegerBit;
    ++biased;
  }
  if (biased >= ExtendedFormat::kExponentAllOnes) return MakeInfinity(negative);
  return Make(negative, biased, kept);
}

Decision RoundApproximation(const Approximation& approximation, ExtendedBits& result) {
  const UInt128 significand = approximation.significand;
  assert(significand.High() >> 63 == 1 && approximation.error < (std::uint64_t{1} << 62));
  const int dropped = DroppedBitCount(approximation.exponent);
  if (dropped <= 128) {
    // The exact value lies within error of the approximation; the nearest midpoint must not.
    const UInt128 droppedBits = significand & LowMask(dropped);
    const UInt128 half = UInt128(1) << (dropped - 1);
    const UInt128 distance = droppedBits > half ? droppedBits - half : half - droppedBits;
    if (distance <= UInt128(approximation.error)) return Decision::TooClose;
    // Any value on the same side of the midpoint rounds alike; this one has no tie.
    const UInt128 sameSide = droppedBits > half ? half + UInt128(1) : half - UInt128(1);
    result = RoundWide(approximation.negative, approximation.exponent,
                       (significand & ~LowMask(dropped)) | sameSide, false);
    return Decision::Decided;
  }
  // Wholly below half the smallest denormal, which lies 2^128 units up when one bit short.
  if (dropped == 129 && ~significand < UInt128(approximation.error)) return Decision::TooClose;
  result = MakeZero(approximation.negative);
  return Decision::Decided;
}

}  // namespace torvanix::soft
