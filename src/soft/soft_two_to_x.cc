// F2XM1: 2 to the x, minus 1, correctly rounded for |x| <= 1, the range the manuals define;
// beyond it the operand comes back unchanged. The fast path approximates the result to 128
// bits, below 2^-8 by the series of (2^x - 1) / x alone, above it as 2^(j/4096) from two
// table factors times 2^r by the same series; the careful path, for the rare result too close to a
// midpoint to call, sums that series in z = x ln 2 at the full width of BigFixed.
//
// The only exact results on |x| <= 1 are those at x = 0, 1 and -1: 2^x is rational only for
// an integer x (were 2^(p/q) = a/b in lowest terms with q > 1, then 2^p b^q = a^q would make
// a and b powers of two, so p/q an integer), so every other result is irrational, neither an
// Extended value nor a midpoint between two, and a close enough approximation decides it.
#include <cassert>

#include "base/ieee.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_tables.h"

namespace torvanix::soft {
namespace {

constexpr int kSmallTerms = 12;  // the remainder a_12 x^12 < 2^-135 for |x| below 2^-8
constexpr int kTableTerms = 8;   // the remainder a_8 r^8 < 2^-118 for r below 2^-12
constexpr ExtendedBits kMinusOne = {ExtendedFormat::kIntegerBit, 0xBFFF};   // -1 x 2^0
constexpr ExtendedBits kMinusHalf = {ExtendedFormat::kIntegerBit, 0xBFFE};  // -1 x 2^-1

// 2^x - 1 = x P(x) for |x| below 2^-8, P(x) = (2^x - 1) / x by its series (alternating for a
// negative x) in |x| = significand x 2^-(64 + shift), shift = -1 - exponent: within 2.01
// units of 2^-127 of the stored coefficients' polynomial; those coefficients, each rounded,
// add 0.51 units and the remainder under 0.01, so P is within 2.6 units and x P within 3.6.
Approximation ApproximateSmall(const FiniteOperand& x) {
  const UInt128 series =
      EvaluateSeries(kTwoToXSeries, kSmallTerms, x.significand, -1 - x.exponent, x.negative);
  // sig x P(x) x 2^63 = the result x 2^(126 - exponent).
  const UInt128 product = MultiplyByWord(series, x.significand);
  return ApproximationFromFixed(x.negative, product, 126 - x.exponent, 4);
}

}  // namespace

Approximation ApproximateTwoToXMinusOne(const FiniteOperand& x) {
  assert(x.exponent < 0);
  if (x.exponent < -8) return ApproximateSmall(x);
  // Step 1: y in [0, 1) with 2^x = 2^y for a positive x and 2^y / 2 for a negative one
  // (y = 1 - |x|); then y = j / 4096 + r with r below 2^-12. |x| = significand x
  // 2^(exponent - 63) has no bits below 2^-71, so |x| x 2^76 is an integer of two words, high
  // (from 0 to 4095) and low, and y x 2^76 = 2^76 - that for a negative x, borrowing from
  // the high word when the low one is not zero.
  const std::uint64_t high = x.significand >> (51 - x.exponent);
  const std::uint64_t low = x.significand << (13 + x.exponent);
  const std::uint64_t borrow = low != 0 ? 1 : 0;
  const int j = static_cast<int>(x.negative ? 4096 - high - borrow : high);
  const std::uint64_t r = x.negative ? 0 - low : low;  // r = this x 2^-76
  // Step 2: 2^r = 1 + r P(r) in 1.127, within 1.1 units: P is within 2.6 units and the
  // remainder 388, which r shrinks below 0.1, and the product truncates once.
  const UInt128 series = EvaluateSeries(kTwoToXSeries, kTableTerms, r, 12, false);
  const UInt128 twoToR = (UInt128(1) << 127) + (MultiplyByWord(series, r) >> 12);
  // Step 3: 2^(j/4096) from its two table factors, within 3.6 units of 2^-127; then 2^y in
  // 2.126, within 3.9 units of 2^-126.
  const UInt128 twoToJ =
      MultiplyHigh(kTwoToSixtyFourths[j >> 6], kTwoToFourThousandNinetySixths[j & 63]) << 1;
  const UInt128 twoToY = MultiplyHigh(twoToJ, twoToR);
  // Step 4: 2^y - 1, or 1 - 2^y / 2 for the magnitude of a negative x's result; both are
  // at least 2^(1/256) - 1, so their normalization costs 9 bits at most.
  if (!x.negative) return ApproximationFromFixed(false, twoToY - (UInt128(1) << 126), 126, 4);
  return ApproximationFromFixed(true, (UInt128(1) << 127) - twoToY, 127, 8);
}

ExtendedBits TwoToXMinusOne(ExtendedBits x) {
  const Operand operand = Unpack(x);
  switch (operand.kind) {
    case ExtendedClass::NaN:
    case ExtendedClass::Unsupported:
      return NaNResult(x, operand.kind);
    case ExtendedClass::Zero:
      return x;
    case ExtendedClass::Infinity:  // 2^-inf - 1 = -1
      return operand.value.negative ? kMinusOne : x;
    default:
      break;
  }
  // Beyond |x| = 1 the unit leaves x as it is; at 1 and -1 the results are exact.
  const FiniteOperand finite = FiniteFrom(operand.value);
  const bool magnitudeOne =
      finite.exponent == 0 && finite.significand == ExtendedFormat::kIntegerBit;
  if (finite.exponent >= 0 && !magnitudeOne) return x;
  if (magnitudeOne) return finite.negative ? kMinusHalf : x;
  ExtendedBits result;
  if (RoundApproximation(ApproximateTwoToXMinusOne(finite), result) == Decision::Decided) {
    return result;
  }
  return RoundCarefully([&](int count) { return CarefulTwoToXMinusOne(finite, count); });
}

// The careful path: 2^x - 1 = x P(x) with P(x) = (2^x - 1) / x = ln 2 x sum of z^k / (k+1)!, where
// z = x ln 2, summed term by term at the full width. No argument reduction is needed: |z| is
// below ln 2, so each term is at most a third of the one before.
// Error: z is within 3 units (one truncation, |x| times ln 2's 2); each term is then within
// 6 units, since z / (k+1) < 1/2 halves the error it inherits before its own two truncations
// add theirs. At most 250 terms (z^k / (k+1)! < 2^-1024 by then) make the sums within 1500
// units; multiplying by ln 2 (within 2) and by the significand adds 3 units and 2, so 2^12
// bounds the error of a value near 1/2.
BigApproximation CarefulTwoToXMinusOne(const FiniteOperand& x, int count) {
  assert(x.exponent < 0);
  const BigFixed lnTwo = BigLnTwo(count);
  // |x| = significand x 2^(exponent - 63), truncated when tiny.
  const BigFixed z = BigMultiply(BigFromBits(count, x.significand, 63 - x.exponent), lnTwo);
  // For a negative x the odd powers of z = x ln 2 are negative: summed apart and subtracted.
  BigFixed term = BigFromInteger(count, 1);
  BigFixed positive = term, negative = BigFromInteger(count, 0);
  for (std::uint64_t k = 1; !BigIsZero(term); ++k) {
    term = BigDivideSmall(BigMultiply(term, z), k + 1);
    if (x.negative && k % 2 == 1) {
      negative = BigAdd(negative, term);
    } else {
      positive = BigAdd(positive, term);
    }
  }
  const BigFixed series = BigMultiply(BigSubtract(positive, negative), lnTwo);
  // The result is significand / 2^64 x P(x) x 2^(exponent + 1).
  return {x.negative, x.exponent + 1, BigMultiply(series, BigFromBits(count, x.significand, 64)),
          4096};
}

}  // namespace torvanix::soft
