// MPFR as the independent reference of the elementary primitives' tests: exact conversions
// between ExtendedBits and MPFR numbers, the correctly rounded Extended value of an exact
// result with the x87's range and denormals, and errors measured in units in the last place.
#pragma once

// <cstdint> first: it gives mpfr.h the intmax_t that its _uj functions need.
#include <cstdint>

#include <gmp.h>
#include <mpfr.h>

#include "base/ieee.h"
#include "soft/soft_careful.h"
#include "soft/soft_fixed.h"
#include "soft/soft_round.h"

namespace torvanix::soft_testing {

// An MPFR number of a fixed precision, cleared when it goes.
class Mpfr {
 public:
  explicit Mpfr(mpfr_prec_t bits = 512) { mpfr_init2(value_, bits); }
  ~Mpfr() { mpfr_clear(value_); }
  Mpfr(const Mpfr&) = delete;
  Mpfr& operator=(const Mpfr&) = delete;
  mpfr_ptr get() { return value_; }
  mpfr_srcptr get() const { return value_; }

 private:
  mpfr_t value_;
};

// Sets out to significand x 2^scale exactly (out needs 128 bits of precision).
inline void SetScaled(mpfr_ptr out, UInt128 significand, long scale) {
  mpfr_set_ui_2exp(out, 0, 0, MPFR_RNDN);
  Mpfr high(64);
  mpfr_set_uj_2exp(high.get(), significand.High(), 64 + scale, MPFR_RNDN);
  mpfr_set_uj_2exp(out, significand.Low(), scale, MPFR_RNDN);
  mpfr_add(out, out, high.get(), MPFR_RNDN);
}

// Sets out to the value of a finite x exactly.
inline void SetExtended(mpfr_ptr out, ExtendedBits x) {
  const soft::Operand operand = soft::Unpack(x);
  SetScaled(out, operand.value.significand, operand.value.exponent - 127);
  if (operand.value.negative) mpfr_neg(out, out, MPFR_RNDN);
}

// Returns an exact value rounded to Extended, to nearest even: infinities beyond the range,
// denormals and zeros below the normal range, as the x87 rounds.
inline ExtendedBits RoundToExtendedReference(mpfr_srcptr exact) {
  const bool negative = mpfr_signbit(exact) != 0;
  if (mpfr_zero_p(exact)) return soft::Zero(negative);
  if (mpfr_inf_p(exact)) return soft::Infinity(negative);
  const mpfr_exp_t savedMin = mpfr_get_emin(), savedMax = mpfr_get_emax();
  // MPFR's exponent e means [2^(e-1), 2^e): the normal range ends at 2^16384 and the
  // smallest denormal 2^-16445 has exponent -16444.
  mpfr_set_emin(-16444);
  mpfr_set_emax(16384);
  Mpfr rounded(64);
  int ternary = mpfr_set(rounded.get(), exact, MPFR_RNDN);
  ternary = mpfr_check_range(rounded.get(), ternary, MPFR_RNDN);
  mpfr_subnormalize(rounded.get(), ternary, MPFR_RNDN);
  mpfr_set_emin(savedMin);
  mpfr_set_emax(savedMax);
  if (mpfr_zero_p(rounded.get())) return soft::Zero(negative);
  if (mpfr_inf_p(rounded.get())) return soft::Infinity(negative);
  // rounded = integer x 2^scale with the integer below 2^64.
  mpz_t integer;
  mpz_init(integer);
  const long scale = static_cast<long>(mpfr_get_z_2exp(integer, rounded.get()));
  mpz_abs(integer, integer);
  const long bits = static_cast<long>(mpz_sizeinbase(integer, 2));
  std::uint64_t value = 0;
  mpz_export(&value, nullptr, -1, sizeof value, 0, 0, integer);
  mpz_clear(integer);
  soft::Unpacked unpacked{negative, static_cast<int>(scale + bits - 1),
                          UInt128(value) << (128 - bits), false};
  return soft::RoundToExtended(unpacked);
}

// Returns the unit in the last place of Extended at an exact non-zero value, as a power of
// two's exponent: 2^(e - 63) for a value in [2^e, 2^(e+1)), 2^-16445 below the normal range.
inline long UlpExponent(mpfr_srcptr exact) {
  const long e = static_cast<long>(mpfr_get_exp(exact)) - 1;
  return (e < soft::kMinNormalExponent ? soft::kMinNormalExponent : e) - 63;
}

// Returns (computed - exact) in units in the last place of exact, for a finite computed.
inline double UlpError(ExtendedBits computed, mpfr_srcptr exact) {
  Mpfr difference(mpfr_get_prec(exact) + 64);
  SetExtended(difference.get(), computed);
  mpfr_sub(difference.get(), difference.get(), exact, MPFR_RNDN);
  mpfr_mul_2si(difference.get(), difference.get(), -UlpExponent(exact), MPFR_RNDN);
  return mpfr_get_d(difference.get(), MPFR_RNDN);
}

// Returns how far an exact value lies from the nearest midpoint between two Extended
// values, in units in the last place (from 0 to 1/2), as its base-2 logarithm.
inline double MidpointDistanceLog2(mpfr_srcptr exact) {
  Mpfr units(mpfr_get_prec(exact));
  mpfr_mul_2si(units.get(), exact, -UlpExponent(exact), MPFR_RNDN);
  mpfr_abs(units.get(), units.get(), MPFR_RNDN);
  mpfr_frac(units.get(), units.get(), MPFR_RNDN);
  mpfr_sub_d(units.get(), units.get(), 0.5, MPFR_RNDN);
  mpfr_abs(units.get(), units.get(), MPFR_RNDN);
  if (mpfr_zero_p(units.get())) return -1e9;
  mpfr_log2(units.get(), units.get(), MPFR_RNDN);
  return mpfr_get_d(units.get(), MPFR_RNDN);
}

// Returns true when approximation's error bound holds for the exact value.
inline bool BoundHolds(const soft::Approximation& approximation, mpfr_srcptr exact) {
  Mpfr difference(mpfr_get_prec(exact) + 256);
  SetScaled(difference.get(), approximation.significand, approximation.exponent - 127);
  if (approximation.negative) mpfr_neg(difference.get(), difference.get(), MPFR_RNDN);
  mpfr_sub(difference.get(), difference.get(), exact, MPFR_RNDN);
  mpfr_mul_2si(difference.get(), difference.get(), 127 - approximation.exponent, MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  return mpfr_cmp_ui(difference.get(), approximation.error) <= 0;
}

// Returns true when a careful approximation's error bound holds for the exact value, which
// needs some 100 bits more precision than the approximation's words hold.
inline bool BigBoundHolds(const soft::BigApproximation& approximation, mpfr_srcptr exact) {
  const int count = approximation.value.count;
  // Step 1: the words as one integer, in units of the last word.
  Mpfr difference(64 * count + 64), word(64);
  mpfr_set_ui(difference.get(), 0, MPFR_RNDN);
  for (int i = 0; i < count; ++i) {
    mpfr_set_uj(word.get(), approximation.value.words[i], MPFR_RNDN);
    mpfr_mul_2ui(difference.get(), difference.get(), 64, MPFR_RNDN);
    mpfr_add(difference.get(), difference.get(), word.get(), MPFR_RNDN);
  }
  // Step 2: less the exact value in the same units, rounded far below one unit.
  const long unitScale = approximation.scale - 64L * (count - 1);
  Mpfr scaledExact(mpfr_get_prec(exact));
  mpfr_mul_2si(scaledExact.get(), exact, -unitScale, MPFR_RNDN);
  if (approximation.negative) mpfr_neg(scaledExact.get(), scaledExact.get(), MPFR_RNDN);
  mpfr_sub(difference.get(), difference.get(), scaledExact.get(), MPFR_RNDN);
  mpfr_abs(difference.get(), difference.get(), MPFR_RNDN);
  mpfr_set_uj(word.get(), approximation.error, MPFR_RNDN);
  return mpfr_lessequal_p(difference.get(), word.get()) != 0;
}

}  // namespace torvanix::soft_testing
