// Multiword fixed-point arithmetic for the primitives' careful path. Speed hardly matters
// here (the path runs about once in 2^45 results), so every operation is the plain
// schoolbook one.
#include "soft/soft_big.h"

#include <bit>
#include <cassert>

#include "base/wide_integer.h"

namespace torvanix::soft {
namespace {

// Doubles a in place (dropping its top bit) and puts lowBit below.
void ShiftLeftOne(BigFixed& a, std::uint64_t lowBit) {
  for (int i = 0; i < a.count; ++i) {
    const std::uint64_t below = i + 1 < a.count ? a.words[i + 1] >> 63 : lowBit;
    a.words[i] = (a.words[i] << 1) | below;
  }
}

// Subtracts b from a in place, modulo 2^(64 count).
void SubtractWrapping(BigFixed& a, const BigFixed& b) {
  std::uint64_t borrow = 0;
  for (int i = a.count - 1; i >= 0; --i) {
    const std::uint64_t subtrahend = b.words[i] + borrow;
    const bool wraps = subtrahend < borrow || a.words[i] < subtrahend;
    a.words[i] -= subtrahend;
    borrow = wraps ? 1 : 0;
  }
}

}  // namespace

BigFixed BigFromInteger(int count, std::uint64_t value) {
  assert(count >= 2 && count <= kBigMaxWords);
  BigFixed result;
  result.count = count;
  result.words[0] = value;
  return result;
}

BigFixed BigFromBits(int count, std::uint64_t significand, int shift) {
  assert(shift >= 0);
  return BigShiftRight(BigFromInteger(count, significand), shift);
}

bool BigIsZero(const BigFixed& a) {
  for (int i = 0; i < a.count; ++i) {
    if (a.words[i] != 0) return false;
  }
  return true;
}

int BigCompare(const BigFixed& a, const BigFixed& b) {
  assert(a.count == b.count);
  for (int i = 0; i < a.count; ++i) {
    if (a.words[i] != b.words[i]) return a.words[i] < b.words[i] ? -1 : 1;
  }
  return 0;
}

BigFixed BigAdd(const BigFixed& a, const BigFixed& b) {
  assert(a.count == b.count);
  BigFixed sum = a;
  std::uint64_t carry = 0;
  for (int i = a.count - 1; i >= 0; --i) {
    const UInt128 wide = UInt128(a.words[i]) + UInt128(b.words[i]) + UInt128(carry);
    sum.words[i] = wide.Low();
    carry = wide.High();
  }
  assert(carry == 0);
  return sum;
}

BigFixed BigSubtract(const BigFixed& a, const BigFixed& b) {
  assert(BigCompare(a, b) >= 0);
  BigFixed difference = a;
  SubtractWrapping(difference, b);
  return difference;
}

BigFixed BigMultiply(const BigFixed& a, const BigFixed& b) {
  assert(a.count == b.count);
  const int count = a.count;
  // Step 1: the whole product, least significant word first.
  std::uint64_t product[2 * kBigMaxWords] = {};
  for (int i = 0; i < count; ++i) {
    std::uint64_t carry = 0;
    for (int j = count - 1; j >= 0; --j) {
      const int at = (count - 1 - i) + (count - 1 - j);
      const UInt128 wide =
          UInt128::MultiplyFull(a.words[i], b.words[j]) + UInt128(product[at]) + UInt128(carry);
      product[at] = wide.Low();
      carry = wide.High();
    }
    for (int at = (count - 1 - i) + count; carry != 0; ++at) {
      const UInt128 wide = UInt128(product[at]) + UInt128(carry);
      product[at] = wide.Low();
      carry = wide.High();
    }
  }
  // Step 2: the fraction keeps count - 1 words, so the lowest count - 1 words go.
  assert(product[2 * count - 1] == 0);
  BigFixed result;
  result.count = count;
  for (int i = 0; i < count; ++i) result.words[i] = product[2 * count - 2 - i];
  return result;
}

BigFixed BigMultiplySmall(const BigFixed& a, std::uint64_t factor) {
  BigFixed result = a;
  std::uint64_t carry = 0;
  for (int i = a.count - 1; i >= 0; --i) {
    const UInt128 wide = UInt128::MultiplyFull(a.words[i], factor) + UInt128(carry);
    result.words[i] = wide.Low();
    carry = wide.High();
  }
  assert(carry == 0);
  return result;
}

BigFixed BigDivideSmall(const BigFixed& a, std::uint64_t divisor) {
  assert(divisor != 0);
  BigFixed result = a;
  std::uint64_t remainder = 0;
  for (int i = 0; i < a.count; ++i) {
    result.words[i] = DivideWithRemainder(UInt128(remainder, a.words[i]), divisor, remainder).Low();
  }
  return result;
}

BigFixed BigShiftRight(const BigFixed& a, int bits) {
  assert(bits >= 0);
  BigFixed result;
  result.count = a.count;
  const int wordShift = bits / 64, bitShift = bits % 64;
  for (int i = a.count - 1; i >= wordShift; --i) {
    const std::uint64_t here = a.words[i - wordShift];
    const std::uint64_t above = i - wordShift >= 1 ? a.words[i - wordShift - 1] : 0;
    result.words[i] = bitShift == 0 ? here : (here >> bitShift) | (above << (64 - bitShift));
  }
  return result;
}

BigFixed BigShiftLeft(const BigFixed& a, int bits) {
  assert(bits >= 0 && bits <= BigLeadingZeros(a));
  BigFixed result;
  result.count = a.count;
  const int wordShift = bits / 64, bitShift = bits % 64;
  for (int i = 0; i + wordShift < a.count; ++i) {
    const std::uint64_t here = a.words[i + wordShift];
    const std::uint64_t below = i + wordShift + 1 < a.count ? a.words[i + wordShift + 1] : 0;
    result.words[i] = bitShift == 0 ? here : (here << bitShift) | (below >> (64 - bitShift));
  }
  return result;
}

int BigLeadingZeros(const BigFixed& a) {
  for (int i = 0; i < a.count; ++i) {
    if (a.words[i] != 0) return 64 * i + std::countl_zero(a.words[i]);
  }
  return 64 * a.count;
}

BigFixed BigDivide(const BigFixed& a, const BigFixed& b) {
  assert(a.count == b.count && !BigIsZero(b));
  // Long division, one bit at a time, of a's words followed by count - 1 words of zeros (the
  // fraction's scale) by b. The remainder stays below b, but doubled it can pass 2^(64 count):
  // the bit shifted out is then the top of the true remainder, and the wrapping subtraction
  // still leaves the right value.
  const int count = a.count;
  BigFixed quotient = BigFromInteger(count, 0);
  BigFixed remainder = BigFromInteger(count, 0);
  for (int bit = 0; bit < 64 * (2 * count - 1); ++bit) {
    const bool carriedOut = remainder.words[0] >> 63 != 0;
    const std::uint64_t next = bit < 64 * count ? a.words[bit / 64] >> (63 - bit % 64) & 1 : 0;
    ShiftLeftOne(remainder, next);
    const bool fits = carriedOut || BigCompare(remainder, b) >= 0;
    if (fits) SubtractWrapping(remainder, b);
    assert(quotient.words[0] >> 63 == 0);
    ShiftLeftOne(quotient, fits ? 1 : 0);
  }
  return quotient;
}

}  // namespace torvanix::soft
