// A 128-bit unsigned integer for exact products: number text's scaled significands, the
// software unit's significands and fixed-point sums. Where the compiler has a native 128-bit
// type (x86-64, aarch64) every operation is that type's; elsewhere (i386) the same operations
// run on two 64-bit halves, so every target gives the same bits. A build with
// TORVANIX_UINT128_HALVES defined takes the halves everywhere, to test them on any machine.
#pragma once

#include <bit>
#include <cassert>
#include <compare>
#include <cstdint>

#if defined(__SIZEOF_INT128__) && !defined(TORVANIX_UINT128_HALVES)
#define TORVANIX_NATIVE_UINT128 1
#else
#define TORVANIX_NATIVE_UINT128 0
#endif

namespace torvanix {

class UInt128 {
 public:
  constexpr UInt128() = default;
  constexpr UInt128(std::uint64_t low) : UInt128(0, low) {}  // NOLINT: widening is exact
  constexpr UInt128(std::uint64_t high, std::uint64_t low)
#if TORVANIX_NATIVE_UINT128
      : value_((static_cast<Native>(high) << 64) | low){}
#else
      : high_(high), low_(low) {
  }
#endif

        constexpr std::uint64_t High() const {
#if TORVANIX_NATIVE_UINT128
    return static_cast<std::uint64_t>(value_ >> 64);
#else
    return high_;
#endif
  }
  constexpr std::uint64_t Low() const {
#if TORVANIX_NATIVE_UINT128
    return static_cast<std::uint64_t>(value_);
#else
    return low_;
#endif
  }
  constexpr bool IsZero() const {
    return (High() | Low()) == 0;
  }
  // Returns the number of leading zero bits, 128 for zero.
  constexpr int CountLeadingZeros() const {
    return High() != 0 ? std::countl_zero(High()) : 64 + std::countl_zero(Low());
  }

  friend constexpr bool operator==(const UInt128& a, const UInt128& b) {
    return a.High() == b.High() && a.Low() == b.Low();
  }
  friend constexpr std::strong_ordering operator<=>(const UInt128& a, const UInt128& b) {
    if (a.High() != b.High()) return a.High() <=> b.High();
    return a.Low() <=> b.Low();
  }

#if TORVANIX_NATIVE_UINT128
  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    return Make(a.value_ + b.value_);
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return Make(a.value_ - b.value_);
  }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
    return Make(a.value_ * b.value_);
  }
  friend constexpr UInt128 operator&(UInt128 a, UInt128 b) {
    return Make(a.value_ & b.value_);
  }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
    return Make(a.value_ | b.value_);
  }
  friend constexpr UInt128 operator^(UInt128 a, UInt128 b) {
    return Make(a.value_ ^ b.value_);
  }
  constexpr UInt128 operator~() const {
    return Make(~value_);
  }
  // Shifts by 0 to 127 bits.
  friend constexpr UInt128 operator<<(UInt128 a, int shift) {
    assert(shift >= 0 && shift < 128);
    return Make(a.value_ << shift);
  }
  friend constexpr UInt128 operator>>(UInt128 a, int shift) {
    assert(shift >= 0 && shift < 128);
    return Make(a.value_ >> shift);
  }
  // Returns the quotient of a by a non-zero divisor and its remainder.
  friend constexpr UInt128 DivideWithRemainder(UInt128 a, std::uint64_t divisor,
                                               std::uint64_t& remainder) {
    assert(divisor != 0);
    remainder = static_cast<std::uint64_t>(a.value_ % divisor);
    return Make(a.value_ / divisor);
  }
#else
  friend constexpr UInt128 operator+(UInt128 a, UInt128 b) {
    const std::uint64_t low = a.low_ + b.low_;
    return {a.high_ + b.high_ + (low < a.low_ ? 1 : 0), low};
  }
  friend constexpr UInt128 operator-(UInt128 a, UInt128 b) {
    return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1 : 0), a.low_ - b.low_};
  }
  friend constexpr UInt128 operator*(UInt128 a, UInt128 b) {
    UInt128 product = MultiplyFull(a.low_, b.low_);
    product.high_ += a.high_ * b.low_ + a.low_ * b.high_;
    return product;
  }
  friend constexpr UInt128 operator&(UInt128 a, UInt128 b) {
    return {a.high_ & b.high_, a.low_ & b.low_};
  }
  friend constexpr UInt128 operator|(UInt128 a, UInt128 b) {
    return {a.high_ | b.high_, a.low_ | b.low_};
  }
  friend constexpr UInt128 operator^(UInt128 a, UInt128 b) {
    return {a.high_ ^ b.high_, a.low_ ^ b.low_};
  }
  constexpr UInt128 operator~() const {
    return {~high_, ~low_};
  }
  friend constexpr UInt128 operator<<(UInt128 a, int shift) {
    assert(shift >= 0 && shift < 128);
    if (shift == 0) return a;
    if (shift >= 64) return {a.low_ << (shift - 64), 0};
    return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
  }
  friend constexpr UInt128 operator>>(UInt128 a, int shift) {
    assert(shift >= 0 && shift < 128);
    if (shift == 0) return a;
    if (shift >= 64) return {0, a.high_ >> (shift - 64)};
    return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
  }
  // Returns the quotient of a by a non-zero divisor and its remainder.
  friend constexpr UInt128 DivideWithRemainder(UInt128 a, std::uint64_t divisor,
                                               std::uint64_t& remainder) {
    assert(divisor != 0);
    // Step 1: the high word alone gives the quotient's high word; what it leaves is below
    // the divisor, so the rest of the quotient fits one word.
    std::uint64_t top = a.high_;
    std::uint64_t quotientHigh = 0;
    if (top >= divisor) {
      quotientHigh = top / divisor;
      top %= divisor;
    }
    // Step 2: normalize, shifting the divisor's leading 1 to bit 63 and the dividend with it,
    // so that each quotient digit's estimate from the leading digits is at most 2 too large.
    const int shift = std::countl_zero(divisor);
    const std::uint64_t normalized = divisor << shift;
    const std::uint64_t low = a.low_ << shift;
    if (shift != 0) top = (top << shift) | (a.low_ >> (64 - shift));
    // Step 3: the two 32-bit digits of the low quotient word, long division in base 2^32.
    const std::uint64_t digitHigh = DivideDigit(top, low >> 32, normalized);
    const std::uint64_t digitLow = DivideDigit(top, low & 0xFFFFFFFF, normalized);
    remainder = top >> shift;
    return {quotientHigh, (digitHigh << 32) | digitLow};
  }
#endif

  UInt128& operator+=(UInt128 other) {
    return *this = *this + other;
  }
  UInt128& operator-=(UInt128 other) {
    return *this = *this - other;
  }
  UInt128& operator<<=(int shift) {
    return *this = *this << shift;
  }
  UInt128& operator>>=(int shift) {
    return *this = *this >> shift;
  }

  // Returns the whole 128-bit product of two 64-bit numbers.
  static constexpr UInt128 MultiplyFull(std::uint64_t a, std::uint64_t b) {
#if TORVANIX_NATIVE_UINT128
    return Make(static_cast<Native>(a) * b);
#else
    // Step 1: four 32 x 32-bit partial products; step 2: their sum, carries included.
    const std::uint64_t aLow = a & 0xFFFFFFFF, aHigh = a >> 32;
    const std::uint64_t bLow = b & 0xFFFFFFFF, bHigh = b >> 32;
    const std::uint64_t lowLow = aLow * bLow, lowHigh = aLow * bHigh;
    const std::uint64_t highLow = aHigh * bLow, highHigh = aHigh * bHigh;
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFF) + (highLow & 0xFFFFFFFF);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFF)};
#endif
  }

 private:
#if TORVANIX_NATIVE_UINT128
  __extension__ using Native = unsigned __int128;
  static constexpr UInt128 Make(Native value) {
    UInt128 result;
    result.value_ = value;
    return result;
  }
  Native value_ = 0;
#else
  // Returns the quotient digit of (top x 2^32 + digit) by a divisor whose bit 63 is set,
  // with top below the divisor and digit below 2^32; top becomes the remainder.
  static constexpr std::uint64_t DivideDigit(std::uint64_t& top, std::uint64_t digit,
                                             std::uint64_t divisor) {
    assert(top < divisor && digit <= 0xFFFFFFFF && (divisor >> 63) == 1);
    constexpr std::uint64_t kBase = 0x100000000;      // 2^32, one digit
    const std::uint64_t divisorHigh = divisor >> 32;  // 2^31 or more: the divisor is normalized
    const std::uint64_t divisorLow = divisor & 0xFFFFFFFF;
    // Step 1: estimate the digit from top alone over the divisor's high digit: never too
    // small, at most 2 too large, because that digit is at least half the base.
    std::uint64_t estimate = top / divisorHigh;
    std::uint64_t rest = top - estimate * divisorHigh;
    // Step 2: top x 2^32 + digit = (estimate x divisorHigh + rest) x 2^32 + digit, so
    // estimate x divisor exceeds it exactly when estimate x divisorLow exceeds rest x 2^32 +
    // digit; an estimate of the base or more exceeds it anyway, as top is below the divisor.
    // Once rest reaches the base nothing exceeds it: the estimate is the digit.
    while (estimate >= kBase || estimate * divisorLow > ((rest << 32) | digit)) {
      --estimate;
      rest += divisorHigh;
      if (rest >= kBase) break;
    }
    // Step 3: the remainder is below the divisor, so the bits above 64 cancel.
    top = ((top << 32) | digit) - estimate * divisor;
    return estimate;
  }

  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
#endif
};

// Returns the top 128 bits of the 256-bit product a x b.
constexpr UInt128 MultiplyHigh(UInt128 a, UInt128 b) {
  const UInt128 lowLow = UInt128::MultiplyFull(a.Low(), b.Low());
  const UInt128 lowHigh = UInt128::MultiplyFull(a.Low(), b.High());
  const UInt128 highLow = UInt128::MultiplyFull(a.High(), b.Low());
  const UInt128 highHigh = UInt128::MultiplyFull(a.High(), b.High());
  const UInt128 middle = UInt128(lowLow.High()) + UInt128(lowHigh.Low()) + UInt128(highLow.Low());
  return highHigh + UInt128(lowHigh.High()) + UInt128(highLow.High()) + UInt128(middle.High());
}

}  // namespace torvanix
