// The conversions between the program's types whose results are exact, done on the bits in
// integer arithmetic: the same bits on every build, and on a bare PC built without x87
// instructions no call into a floating-point library it does not have.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "base/ieee.h"
#include "base/types.h"

namespace torvanix {

// Returns the binary64 pattern of an integer below 2 to the 53, which it holds exactly: the
// leading 1 becomes the hidden bit, the bits below it the fraction; 0 gives plus zero.
constexpr std::uint64_t ExactDoubleBits(std::uint64_t integer) {
  assert(integer < DoubleFormat::kHiddenBit * 2);
  if (integer == 0) return 0;
  const int exponent = 63 - std::countl_zero(integer);
  const std::uint64_t biasedExponent = static_cast<std::uint64_t>(DoubleFormat::kBias + exponent);
  return (biasedExponent << DoubleFormat::kFractionBits) |
         ((integer << (DoubleFormat::kFractionBits - exponent)) & DoubleFormat::kFractionMask);
}

// Returns the Double of an integer whose magnitude is below 2 to the 53.
constexpr Double ExactDouble(std::int64_t integer) {
  const std::uint64_t magnitude =
      integer < 0 ? ~static_cast<std::uint64_t>(integer) + 1 : static_cast<std::uint64_t>(integer);
  return DoubleFromBits(ExactDoubleBits(magnitude) | (integer < 0 ? DoubleFormat::kSignBit : 0));
}

// The bits a binary32 fraction moves by to become a binary64 one.
inline constexpr int kFractionWidening = DoubleFormat::kFractionBits - SingleFormat::kFractionBits;

// Returns x as a Double, which holds every Single exactly; a NaN keeps its payload and its kind.
constexpr Double WidenedSingle(Single x) {
  const std::uint32_t bits = SingleBits(x);
  const std::uint64_t sign = bits & SingleFormat::kSignBit ? DoubleFormat::kSignBit : 0;
  const int exponent =
      static_cast<int>((bits & SingleFormat::kExponentField) >> SingleFormat::kFractionBits);
  std::uint64_t fraction = bits & SingleFormat::kFractionMask;
  if (exponent == SingleFormat::kExponentAllOnes) {
    return DoubleFromBits(sign | DoubleFormat::kPositiveInfinity | fraction << kFractionWidening);
  }
  if (exponent == 0 && fraction == 0) return DoubleFromBits(sign);
  // A subnormal Single is a normal Double: its leading bit becomes the hidden one.
  int unbiased = exponent - SingleFormat::kBias;
  if (exponent == 0) {
    const int leading = 63 - std::countl_zero(fraction);
    unbiased = 1 - SingleFormat::kBias - (SingleFormat::kFractionBits - leading);
    fraction = (fraction << (SingleFormat::kFractionBits - leading)) & SingleFormat::kFractionMask;
  }
  const auto biased = static_cast<std::uint64_t>(unbiased + DoubleFormat::kBias);
  return DoubleFromBits(sign | biased << DoubleFormat::kFractionBits |
                        fraction << kFractionWidening);
}

// Returns the Single that x holds exactly (x must be one: a Single widened, or a value that
// none of a Single's bits would lose); a NaN keeps its payload and its kind.
constexpr Single NarrowedSingle(Double x) {
  const std::uint64_t bits = DoubleBits(x);
  const std::uint32_t sign = bits & DoubleFormat::kSignBit ? SingleFormat::kSignBit : 0;
  const int exponent =
      static_cast<int>((bits & DoubleFormat::kExponentField) >> DoubleFormat::kFractionBits);
  const std::uint64_t fraction = bits & DoubleFormat::kFractionMask;
  if (exponent == DoubleFormat::kExponentAllOnes) {
    assert(fraction % (std::uint64_t{1} << kFractionWidening) == 0);
    return SingleFromBits(sign | SingleFormat::kPositiveInfinity |
                          static_cast<std::uint32_t>(fraction >> kFractionWidening));
  }
  if (exponent == 0) {
    assert(fraction == 0);  // no subnormal Double is a Single
    return SingleFromBits(sign);
  }
  const int unbiased = exponent - DoubleFormat::kBias;
  assert(unbiased <= SingleFormat::kBias);
  // Below the Single's normal range the hidden bit becomes a fraction bit of a subnormal.
  const int shift = kFractionWidening +
                    (unbiased < 1 - SingleFormat::kBias ? 1 - SingleFormat::kBias - unbiased : 0);
  const std::uint64_t significand =
      unbiased < 1 - SingleFormat::kBias ? fraction | DoubleFormat::kHiddenBit : fraction;
  assert(shift < 64 && significand % (std::uint64_t{1} << shift) == 0);
  const auto biased = static_cast<std::uint32_t>(
      unbiased < 1 - SingleFormat::kBias ? 0 : unbiased + SingleFormat::kBias);
  return SingleFromBits(sign | biased << SingleFormat::kFractionBits |
                        static_cast<std::uint32_t>(significand >> shift));
}

}  // namespace torvanix
