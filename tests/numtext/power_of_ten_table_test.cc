// Every power of ten recomputed with exact rationals and compared with the compiled table.
#include "numtext/power_of_ten_table.h"

#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace torvanix {
namespace {

// A rational that frees itself.
struct Rational {
  mpq_t q;
  Rational() { mpq_init(q); }
  ~Rational() { mpq_clear(q); }
  Rational(const Rational&) = delete;
  Rational& operator=(const Rational&) = delete;
};

// Sets out to 2^exponent, for any sign of exponent.
void SetPowerOfTwo(Rational& out, int exponent) {
  mpq_set_ui(out.q, 1, 1);
  if (exponent >= 0) {
    mpq_mul_2exp(out.q, out.q, static_cast<mp_bitcnt_t>(exponent));
  } else {
    mpq_div_2exp(out.q, out.q, static_cast<mp_bitcnt_t>(-exponent));
  }
}

// Sets out to 10^k, for any sign of k.
void SetPowerOfTen(Rational& out, int k) {
  mpz_ui_pow_ui(mpq_numref(out.q), 10, static_cast<unsigned long>(k < 0 ? -k : k));
  mpz_set_ui(mpq_denref(out.q), 1);
  if (k < 0) mpq_inv(out.q, out.q);
}

// Returns c with 2^c <= 10^k < 2^(c + 1), found by walking from an estimate.
int BinaryExponentOf(const Rational& power, int k) {
  int c = k * 3;
  Rational bound;
  for (;;) {
    SetPowerOfTwo(bound, c);
    if (mpq_cmp(bound.q, power.q) > 0) {
      --c;
      continue;
    }
    SetPowerOfTwo(bound, c + 1);
    if (mpq_cmp(bound.q, power.q) <= 0) {
      ++c;
      continue;
    }
    return c;
  }
}

// Returns 10^k × 2^(55 - c) rounded to nearest, failing the test on an exact half.
std::uint64_t RoundedSignificand(const Rational& power, int c, int k) {
  Rational scaled, scale;
  SetPowerOfTwo(scale, 55 - c);
  mpq_mul(scaled.q, power.q, scale.q);
  mpz_t twice, quotient;
  mpz_inits(twice, quotient, nullptr);
  // floor((2 × num + den) ÷ (2 × den)) is the nearest integer, halves up.
  mpz_mul_2exp(twice, mpq_numref(scaled.q), 1);
  mpz_add(twice, twice, mpq_denref(scaled.q));
  mpz_mul_2exp(quotient, mpq_denref(scaled.q), 1);
  EXPECT_NE(mpz_cmp_ui(mpq_denref(scaled.q), 2), 0) << "10^" << k << " falls halfway";
  mpz_fdiv_q(quotient, twice, quotient);
  // Exported whole: GMP's unsigned long is only 32 bits on a 32-bit target.
  std::uint64_t significand = 0;
  if (mpz_sizeinbase(quotient, 2) <= 64) {
    mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, quotient);
  } else {
    ADD_FAILURE() << "10^" << k << " needs more than 64 bits";
  }
  mpz_clears(twice, quotient, nullptr);
  return significand;
}

void ExpectEntryMatches(int k) {
  Rational power;
  SetPowerOfTen(power, k);
  const int c = BinaryExponentOf(power, k);
  const PowerOfTen& entry = PowerOfTenEntry(k);
  EXPECT_EQ(entry.binaryExponent, c) << "10^" << k;
  EXPECT_EQ(entry.significand, RoundedSignificand(power, c, k)) << "10^" << k;
}

TEST(PowerOfTenTableTest, AllEightySevenEntriesMatchExactArithmetic) {
  ASSERT_EQ(PowerOfTenTable.size(), 87u);
  for (int k = kPowerOfTenFirst; k <= kPowerOfTenLast; ++k) {
    ExpectEntryMatches(k);
    EXPECT_EQ(&PowerOfTenEntry(k), &PowerOfTenTable[static_cast<std::size_t>(k + 30)]);
  }
  EXPECT_EQ(PowerOfTenEntry(0).significand, std::uint64_t{1} << 55);
  EXPECT_EQ(PowerOfTenEntry(24).significand, 0x00D3C21BCECCEDA1u);  // 10^24 = this × 2^24
}

TEST(PowerOfTenTableTest, TinyDoubleEntriesMatchExactArithmetic) {
  for (int k = kPowerOfTenLast + 1; k <= kTinyPowerOfTenLast; ++k) ExpectEntryMatches(k);
}

// The scaling power for every binary exponent either type can reach.
TEST(PowerOfTenTableTest, SmallestPowerOfTenAtLeastIsTheSmallest) {
  Rational twoPower, tenPower, tenBelow;
  for (int e = -102; e <= 1130; ++e) {
    const int k = SmallestPowerOfTenAtLeast(e);
    SetPowerOfTwo(twoPower, e);
    SetPowerOfTen(tenPower, k);
    SetPowerOfTen(tenBelow, k - 1);
    EXPECT_GE(mpq_cmp(tenPower.q, twoPower.q), 0) << "2^" << e;
    EXPECT_LT(mpq_cmp(tenBelow.q, twoPower.q), 0) << "2^" << e;
  }
  EXPECT_EQ(SmallestPowerOfTenAtLeast(-102), -30);  // the smallest normal Single
  EXPECT_EQ(SmallestPowerOfTenAtLeast(184), 56);    // 2^-128, the smallest scaled Double
  EXPECT_EQ(SmallestPowerOfTenAtLeast(1130), 341);  // the smallest subnormal Double
}

}  // namespace
}  // namespace torvanix
