#include "numtext/power_of_ten_table.h"

#include <bit>
#include <cassert>
#include <cstddef>

namespace torvanix {

namespace {

// An unsigned integer of up to 1280 bits, enough for 10^341 and for 2^156; compile time only.
struct BigNumber {
  static constexpr int kLimbs = 40;
  std::uint32_t limb[kLimbs] = {};  // least significant first

  constexpr void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& part : limb) {
      const std::uint64_t product = std::uint64_t{part} * factor + carry;
      part = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  // Floor division; repeated floor divisions equal one floor division by the product.
  constexpr void DivideBy(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (int i = kLimbs - 1; i >= 0; --i) {
      const std::uint64_t part = (remainder << 32) | limb[i];
      limb[i] = static_cast<std::uint32_t>(part / divisor);
      remainder = part % divisor;
    }
  }
  constexpr int BitLength() const {
    for (int i = kLimbs - 1; i >= 0; --i) {
      if (limb[i] != 0) return i * 32 + std::bit_width(limb[i]);
    }
    return 0;
  }
  constexpr int Bit(int position) const {
    return position < 0 ? 0 : static_cast<int>((limb[position / 32] >> (position % 32)) & 1);
  }
  // Returns the 64 bits from bit `low` upward (bits below 0 read as zeros).
  constexpr std::uint64_t BitsFrom(int low) const {
    std::uint64_t bits = 0;
    for (int i = 63; i >= 0; --i) bits = (bits << 1) | static_cast<std::uint64_t>(Bit(low + i));
    return bits;
  }
};

// Rounds the 57-bit value whose lowest bit is the first bit below the 56-bit significand.
// No power of ten falls exactly halfway, so halves need no rule: for k < 0 the quotient has 5^-k
// in its denominator, and for k > 24 the significand is the odd 5^k over 2^s with s of 3 or more.
constexpr std::uint64_t RoundHalfUp(std::uint64_t withGuardBit) {
  return (withGuardBit + 1) >> 1;
}

// Returns 10^k for k >= 0, given 10^k exactly.
constexpr PowerOfTen FromExactPower(const BigNumber& power) {
  const int binaryExponent = power.BitLength() - 1;
  return {RoundHalfUp(power.BitsFrom(binaryExponent - 56)), binaryExponent};
}

// Returns 10^-j for j >= 1: 2^(55 - c) ÷ 10^j with c = -(bits of 10^j), since 10^j is no
// power of two.
constexpr PowerOfTen FromReciprocal(int j) {
  BigNumber power;
  power.limb[0] = 1;
  for (int i = 0; i < j; ++i) power.MultiplyBy(10);
  const int binaryExponent = -power.BitLength();
  BigNumber quotient;  // 2^(56 - c) ÷ 10^j, one guard bit below the significand
  const int shift = 56 - binaryExponent;
  quotient.limb[shift / 32] = std::uint32_t{1} << (shift % 32);
  for (int i = 0; i < j; ++i) quotient.DivideBy(10);
  return {RoundHalfUp(quotient.BitsFrom(0)), binaryExponent};
}

// Returns the entries for k from first to first + N - 1.
template <std::size_t N>
constexpr std::array<PowerOfTen, N> MakePowersOfTen(int first) {
  std::array<PowerOfTen, N> table{};
  BigNumber power;  // 10^k for the k reached so far, from k = 0 up
  power.limb[0] = 1;
  int powerK = 0;
  for (std::size_t i = 0; i < N; ++i) {
    const int k = first + static_cast<int>(i);
    if (k < 0) {
      table[i] = FromReciprocal(-k);
      continue;
    }
    for (; powerK < k; ++powerK) power.MultiplyBy(10);
    table[i] = FromExactPower(power);
  }
  return table;
}

template <std::size_t N>
constexpr bool AllNormalized(const std::array<PowerOfTen, N>& table) {
  for (const PowerOfTen& entry : table) {
    if (entry.significand >> 55 != 1) return false;
  }
  return true;
}

constexpr auto kMainTable =
    MakePowersOfTen<kPowerOfTenLast - kPowerOfTenFirst + 1>(kPowerOfTenFirst);
constexpr auto kTinyTable =
    MakePowersOfTen<kTinyPowerOfTenLast - kPowerOfTenLast>(kPowerOfTenLast + 1);
static_assert(AllNormalized(kMainTable) && AllNormalized(kTinyTable));
static_assert(kMainTable[30].significand == std::uint64_t{1} << 55 &&
              kMainTable[30].binaryExponent == 0);
static_assert(kMainTable[31].significand == std::uint64_t{5} << 53 &&
              kMainTable[31].binaryExponent == 3);

}  // namespace

constexpr std::array<PowerOfTen, kPowerOfTenLast - kPowerOfTenFirst + 1> PowerOfTenTable =
    kMainTable;
constexpr std::array<PowerOfTen, kTinyPowerOfTenLast - kPowerOfTenLast> TinyPowerOfTenTable =
    kTinyTable;

const PowerOfTen& PowerOfTenEntry(int k) {
  assert(k >= kPowerOfTenFirst && k <= kTinyPowerOfTenLast);
  if (k <= kPowerOfTenLast) return PowerOfTenTable[static_cast<std::size_t>(k - kPowerOfTenFirst)];
  return TinyPowerOfTenTable[static_cast<std::size_t>(k - kPowerOfTenLast - 1)];
}

int SmallestPowerOfTenAtLeast(int binaryPower) {
  assert(binaryPower >= -102 && binaryPower <= 1130);
  // Step 1: floor(e × 1233 / 4096), 1233 / 4096 being just below log10 2, is never too large.
  int k = (binaryPower * 1233) >> 12;
  if (k < kPowerOfTenFirst) k = kPowerOfTenFirst;  // -101 and -102 estimate as -31
  // Step 2: 10^k >= 2^e exactly when the binary exponent of 10^k is e or more.
  while (PowerOfTenEntry(k).binaryExponent < binaryPower) ++k;
  return k;
}

}  // namespace torvanix
