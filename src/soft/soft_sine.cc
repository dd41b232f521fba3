// FSIN, FCOS and FSINCOS as the x87 of Intel and AMD computes them: the argument reduced
// exactly against the 66-bit pi the unit holds, p = C90FDAA22168C234C x 2^-66, so that the
// result is sin(x pi / p) or cos(x pi / p) (FSIN of the FLDPI value is exactly -2^-64, not
// the -0.925 x 2^-64 of the true sine). Here that is correctly rounded, on the careful path's
// words throughout; real units give it within one unit, and so the probes accept.
#include <cassert>

#include "base/x87_constants.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// pi in BigFixed words, truncated: 3, then 16 words of fraction (1024 bits), computed by
// Machin's formula in exact integers; the soft_sine test holds it against BigPi. Its first
// two words are p itself: the unit's 66-bit pi is pi truncated to 64 fraction bits.
constexpr std::uint64_t kPiWords[kBigMaxWords - 1] = {
    0x0000000000000003, 0x243F6A8885A308D3, 0x13198A2E03707344, 0xA4093822299F31D0,
    0x082EFA98EC4E6C89, 0x452821E638D01377, 0xBE5466CF34E90C6C, 0xC0AC29B7C97C50DD,
    0x3F84D5B5B5470917, 0x9216D5D98979FB1B, 0xD1310BA698DFB5AC, 0x2FFD72DBD01ADFB7,
    0xB8E1AFED6A267E96, 0xBA7C9045F12C7F99, 0x24A19947B3916CF7, 0x0801F2E2858EFC16,
    0x636920D871574E69};
// p x 2^64 as an integer of 66 bits.
constexpr UInt128 kReductionPi(kPiWords[0], kPiWords[1]);
// The largest significand at exponent -1 below p / 4 = C90FDAA22168C234.C x 2^-64: one
// below Pi64's, which is p rounded up.
constexpr std::uint64_t kBelowQuarterReductionPi = kPi64.significand - 1;

// Returns value x 2^-64 with count words, for a value below 2^128.
BigFixed FromWide(int count, UInt128 value) {
  BigFixed big = BigFromInteger(count, value.High());
  big.words[1] = value.Low();
  return big;
}

// Returns m / divisor and m mod divisor, by binary long division.
UInt128 DivideWide(UInt128 m, UInt128 divisor, UInt128& remainder) {
  UInt128 quotient;
  remainder = UInt128();
  for (int bit = 127; bit >= 0; --bit) {
    remainder = (remainder << 1) | ((m >> bit) & UInt128(1));
    quotient = quotient << 1;
    if (remainder >= divisor) {
      remainder = remainder - divisor;
      quotient = quotient | UInt128(1);
    }
  }
  return quotient;
}

// The sum of (-1)^k term_k, with term_0 = 1 and term_k = term_(k-1) v^2 / ((2k + offset - 1)
// (2k + offset)): offset 1 gives sin(v) / v, offset 0 gives cos v, for |v| up to pi / 4,
// where the terms shrink at least tenfold; each term within 3 units.
BigFixed AlternatingSeries(const BigFixed& square, std::uint64_t offset) {
  BigFixed term = BigFromInteger(square.count, 1), positive = term;
  BigFixed negative = BigFromInteger(square.count, 0);
  for (std::uint64_t k = 1; !BigIsZero(term); ++k) {
    term = BigDivideSmall(BigMultiply(term, square), (2 * k + offset - 1) * (2 * k + offset));
    BigFixed& sum = k % 2 == 1 ? negative : positive;
    sum = BigAdd(sum, term);
  }
  return BigSubtract(positive, negative);
}

// Returns sin v (cosine false) or cos v for v = magnitude x 2^exponent with magnitude from 1
// to 2 and v at most pi / 4, as an approximation of the given sign.
BigApproximation SineOrCosine(const BigFixed& magnitude, int exponent, bool cosine, bool negative) {
  const int shift = -2 * exponent;
  const BigFixed product = BigMultiply(magnitude, magnitude);
  const BigFixed square = shift >= 64 * product.count ? BigFromInteger(product.count, 0)
                                                      : BigShiftRight(product, shift);
  if (cosine) return {negative, 0, AlternatingSeries(square, 0), kCarefulError};
  return {negative, exponent, BigMultiply(magnitude, AlternatingSeries(square, 1)), kCarefulError};
}

// Returns sin(x pi / p), or cos(x pi / p) when cosine is set, for a finite non-zero x below
// 2^63 in magnitude, with count words.
BigApproximation ReducedSineOrCosine(const FiniteOperand& x, bool cosine, int count) {
  const BigFixed xMagnitude = BigFromBits(count, x.significand, 63);
  // Below p / 4 no reduction: x pi / p directly.
  const bool belowQuarter =
      x.exponent < -1 || (x.exponent == -1 && x.significand <= kBelowQuarterReductionPi);
  if (belowQuarter) {
    const BigFixed ratio = BigDivide(TabledPi(count), FromWide(count, kReductionPi));
    const bool negative = x.negative && !cosine;
    return SineOrCosine(BigMultiply(xMagnitude, ratio), x.exponent, cosine, negative);
  }
  // Step 1: u = 2 |x| / p = q + r / P exactly, with M = significand x 2^(exponent + 2)
  // and P = p x 2^64; the function of x pi / p is that of (q + r / P) pi / 2.
  const UInt128 m = UInt128(x.significand) << (x.exponent + 2);
  UInt128 r;
  std::uint64_t quadrant = DivideWide(m, kReductionPi, r).Low() & 3;
  // Step 2: past half a quarter, the next quarter less the rest, so |w| <= 1/2.
  bool wNegative = false;
  if (r + r > kReductionPi) {
    ++quadrant;
    r = kReductionPi - r;
    wNegative = true;
  }
  if (cosine) ++quadrant;
  // Step 3: v = |w| pi / 2, at most pi / 4; quadrants 1 and 3 take the cosine of v.
  const BigFixed w = BigDivide(FromWide(count, r), FromWide(count, kReductionPi));
  const BigFixed v = BigShiftRight(BigMultiply(w, TabledPi(count)), 1);
  const int leading = BigLeadingZeros(v) - 63;  // v = normalized x 2^-leading
  const BigFixed normalized = BigShiftLeft(v, leading);
  const bool takeCosine = (quadrant & 1) != 0;
  const bool negative =
      (((quadrant & 2) != 0) != (x.negative && !cosine)) != (wNegative && !takeCosine);
  return SineOrCosine(normalized, -leading, takeCosine, negative);
}

// Returns FSIN (cosine false) or FCOS of x, raising what the instruction raises; sets C2 and
// returns x unchanged from 2^63 on.
ExtendedBits SineOrCosineOf(ExtendedBits x, bool cosine, Environment& env) {
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) {
    RaiseForNaN(x, operand.kind, env);
    return NaNResult(x, operand.kind);
  }
  if (operand.kind == ExtendedClass::Infinity) return Invalid(env);
  if (operand.kind == ExtendedClass::Zero) return cosine ? LoadOne() : x;
  if (operand.value.exponent >= kTrigonometricRangeExponent) {
    env.Raise(StatusWord::kCondition2);
    return x;
  }
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  const FiniteOperand finite = FiniteFrom(operand.value);
  const ExtendedBits result =
      RoundCarefully([&](int count) { return ReducedSineOrCosine(finite, cosine, count); });
  env.Raise(StatusWord::kPrecision);
  const ExtendedClass kind = Classify(result);
  if (kind == ExtendedClass::Denormal || kind == ExtendedClass::Zero) {
    env.Raise(StatusWord::kUnderflow);
  }
  return result;
}

}  // namespace

BigFixed TabledPi(int count) {
  BigFixed pi = BigFromInteger(count, 0);
  for (int i = 0; i < count; ++i) pi.words[i] = kPiWords[i];
  return pi;
}

ExtendedBits Sine(ExtendedBits x, Environment& env) {
  return SineOrCosineOf(x, false, env);
}

ExtendedBits Cosine(ExtendedBits x, Environment& env) {
  return SineOrCosineOf(x, true, env);
}

StackPair SineCosine(ExtendedBits x, Environment& env) {
  Environment sine = env;
  const ExtendedBits below = Sine(x, sine);
  const ExtendedBits top = Cosine(x, env);
  env.Raise(sine.raised);
  return {top, below};
}

}  // namespace torvanix::soft
