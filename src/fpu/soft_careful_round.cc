// Rounding a careful result: the same midpoint test as for the 128-bit approximations, on
// all the words.
#include <cassert>

#include "fpu/soft_careful.h"

namespace torvanix::soft {
namespace {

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

}  // namespace

Decision RoundBigApproximation(const BigApproximation& approximation, ExtendedBits& result) {
  const int count = approximation.value.count;
  // Step 1: enough bits below the result's must be left to judge the error by.
  if (BigLeadingZeros(approximation.value) > 64 * count - 192) return Decision::TooClose;
  const Normalized normalized = Normalize(approximation);
  const int kept = KeptBitCount(normalized.exponent);
  if (kept < -1) {  // below a quarter of the smallest denormal
    result = Zero(approximation.negative);
    return Decision::Decided;
  }
  // Step 2: the distance from the dropped bits to their half, which is the bit after the
  // kept ones (one above the value when kept is -1).
  BigFixed dropped = normalized.value, half = BigFromInteger(count, 0);
  for (int bit = 0; bit < kept; ++bit)
    dropped.words[bit / 64] &= ~(std::uint64_t{1} << (63 - bit % 64));
  bool above = false;
  BigFixed distance;
  if (kept == -1) {
    // 2^(64 count) - value, the half being one bit above the top.
    distance = BigFromInteger(count, 0);
    for (int i = 0; i < count; ++i) distance.words[i] = ~dropped.words[i];
    distance = BigAdd(distance, BigFromBits(count, 1, 64 * (count - 1)));
  } else {
    half.words[kept / 64] = std::uint64_t{1} << (63 - kept % 64);
    above = BigCompare(dropped, half) > 0;
    distance = above ? BigSubtract(dropped, half) : BigSubtract(half, dropped);
  }
  if (BigCompare(distance, normalized.error) <= 0) return Decision::TooClose;
  // Step 3: the top 128 bits, their dropped part replaced by a value on the same side.
  if (kept == -1) {
    result = Zero(approximation.negative);
    return Decision::Decided;
  }
  const int droppedBits = 128 - kept;
  const UInt128 lowMask = droppedBits == 128 ? ~UInt128() : (UInt128(1) << droppedBits) - 1;
  const UInt128 halfBit = UInt128(1) << (droppedBits - 1);
  const UInt128 sameSide = above ? halfBit + UInt128(1) : halfBit - UInt128(1);
  result = RoundToExtended({approximation.negative, normalized.exponent,
                            (TopBits(normalized.value) & ~lowMask) | sameSide, false});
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
