// Every entry of the primitives' tables recomputed independently: the transcendental ones
// with MPFR at 400 bits, the series of tan(x) / x by dividing the sine's series by the
// cosine's in exact rationals (the generator uses the Bernoulli numbers instead).
#include <gtest/gtest.h>

#include "soft/mpfr_reference.h"
#include "soft/soft_tables.h"

namespace torvanix::soft {
namespace {

using soft_testing::Mpfr;

// Returns the nearest integer to value x 2^scale as a UInt128 (it must fit).
UInt128 Scaled(mpfr_srcptr value, int scale) {
  Mpfr scaled(mpfr_get_prec(value));
  mpfr_mul_2si(scaled.get(), value, scale, MPFR_RNDN);
  mpz_t integer;
  mpz_init(integer);
  mpfr_get_z(integer, scaled.get(), MPFR_RNDN);
  EXPECT_LE(mpz_sizeinbase(integer, 2), 128u);
  std::uint64_t words[2] = {0, 0};
  mpz_export(words, nullptr, -1, sizeof words[0], 0, 0, integer);
  mpz_clear(integer);
  return UInt128(words[1], words[0]);
}

TEST(SoftTablesTest, TwoToTheXEntries) {
  Mpfr value(400);
  for (int j = 0; j < 64; ++j) {
    mpfr_set_si(value.get(), j, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 64, MPFR_RNDN);
    mpfr_exp2(value.get(), value.get(), MPFR_RNDN);
    EXPECT_EQ(kTwoToSixtyFourths[j], Scaled(value.get(), 127)) << j;
    mpfr_set_si(value.get(), j, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 4096, MPFR_RNDN);
    mpfr_exp2(value.get(), value.get(), MPFR_RNDN);
    EXPECT_EQ(kTwoToFourThousandNinetySixths[j], Scaled(value.get(), 127)) << j;
  }
  Mpfr lnTwo(400);
  mpfr_const_log2(lnTwo.get(), MPFR_RNDN);
  mpfr_set_ui(value.get(), 1, MPFR_RNDN);
  for (unsigned k = 0; k < 12; ++k) {  // (ln 2)^(k+1) / (k+1)!
    mpfr_mul(value.get(), value.get(), lnTwo.get(), MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), k + 1, MPFR_RNDN);
    EXPECT_EQ(kTwoToXSeries[k], Scaled(value.get(), 127)) << k;
  }
}

TEST(SoftTablesTest, LogarithmEntries) {
  Mpfr value(400), lnTwo(400);
  mpfr_const_log2(lnTwo.get(), MPFR_RNDN);
  for (int i = 256; i <= 512; ++i) {
    const std::uint32_t inverse = kLogInverses[i - 256];
    EXPECT_EQ(inverse, ((std::uint32_t{1} << 18) / i + 1) / 2) << i;  // round(2^17 / i)
    mpfr_set_ui(value.get(), 1u << 9, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), inverse, MPFR_RNDN);
    mpfr_log2(value.get(), value.get(), MPFR_RNDN);
    EXPECT_EQ(kLogOffsets[i - 256], Scaled(value.get(), 127)) << i;
  }
  for (unsigned k = 0; k < 14; ++k) {  // 1 / ((k+1) ln 2)
    mpfr_mul_ui(value.get(), lnTwo.get(), k + 1, MPFR_RNDN);
    mpfr_ui_div(value.get(), 1, value.get(), MPFR_RNDN);
    EXPECT_EQ(kLog2Series[k], Scaled(value.get(), 127)) << k;
  }
}

TEST(SoftTablesTest, ArctangentEntries) {
  Mpfr value(400);
  for (int j = 0; j <= 128; ++j) {
    mpfr_set_si(value.get(), j, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 128, MPFR_RNDN);
    mpfr_atan(value.get(), value.get(), MPFR_RNDN);
    EXPECT_EQ(kArctangents[j], Scaled(value.get(), 128)) << j;
  }
  for (unsigned k = 0; k < 8; ++k) {
    mpfr_set_ui(value.get(), 1, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 2 * k + 1, MPFR_RNDN);
    EXPECT_EQ(kArctangentSeries[k], Scaled(value.get(), 127)) << k;
  }
  for (unsigned m = 0; m < 4; ++m) {  // (m + 1) pi / 4
    mpfr_const_pi(value.get(), MPFR_RNDN);
    mpfr_mul_ui(value.get(), value.get(), m + 1, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 4, MPFR_RNDN);
    EXPECT_EQ(kPiMultiples[m], Scaled(value.get(), 126)) << m;
  }
}

TEST(SoftTablesTest, TangentEntries) {
  Mpfr value(400);
  for (int j = 0; j <= 100; ++j) {
    mpfr_set_si(value.get(), j, MPFR_RNDN);
    mpfr_div_ui(value.get(), value.get(), 128, MPFR_RNDN);
    mpfr_tan(value.get(), value.get(), MPFR_RNDN);
    EXPECT_EQ(kTangents[j], Scaled(value.get(), 128)) << j;
  }
  // tan(x) / x = S(z) / C(z) in z = x^2, S = sum (-z)^k / (2k+1)!, C = sum (-z)^k / (2k)!:
  // H_n = S_n - sum over i from 1 to n of C_i H_(n-i).
  constexpr int kTerms = 9;
  mpq_t sine[kTerms], cosine[kTerms], series[kTerms], product;
  mpq_init(product);
  mpz_t factorial;
  mpz_init_set_ui(factorial, 1);
  for (int n = 0; n < kTerms; ++n) {
    mpq_inits(sine[n], cosine[n], series[n], nullptr);
    if (n > 0) mpz_mul_ui(factorial, factorial, (2 * n - 1) * (2 * n));
    mpq_set_z(cosine[n], factorial);
    mpq_inv(cosine[n], cosine[n]);  // 1 / (2n)!
    mpz_mul_ui(mpq_denref(sine[n]), factorial, 2 * n + 1);
    mpz_set_ui(mpq_numref(sine[n]), 1);  // 1 / (2n+1)!
    if (n % 2 == 1) {
      mpq_neg(cosine[n], cosine[n]);
      mpq_neg(sine[n], sine[n]);
    }
    mpq_set(series[n], sine[n]);
    for (int i = 1; i <= n; ++i) {
      mpq_mul(product, cosine[i], series[n - i]);
      mpq_sub(series[n], series[n], product);
    }
    Mpfr coefficient(400);
    mpfr_set_q(coefficient.get(), series[n], MPFR_RNDN);
    EXPECT_EQ(kTangentSeries[n], Scaled(coefficient.get(), 127)) << n;
  }
  for (int n = 0; n < kTerms; ++n) mpq_clears(sine[n], cosine[n], series[n], nullptr);
  mpq_clear(product);
  mpz_clear(factorial);
}

}  // namespace
}  // namespace torvanix::soft
