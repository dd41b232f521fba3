// FYL2X: y times log2 x in one rounding.
//
// For x = 2^k the result y k is rational and is rounded exactly. For any other x > 0 (a
// rational m / 2^n with m odd, m > 1), log2 x is irrational: were it p/q, then m^q = 2^(p + nq)
// with m odd would force m = 1. So y log2 x is irrational for every y but 0, neither an
// Extended value nor a midpoint, and a close enough approximation decides its rounding.
#include <bit>
#include <cassert>

#include "base/ieee.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_tables.h"

namespace torvanix::soft {
namespace {

// The remainder b_14 u^14 of the series: below 2^-129 for the |u| < 2^-9 of an x near 1;
// elsewhere |u| < 0.75 x 2^-8 leaves it below 2^-121, and u times it below 2^-129.
constexpr int kSeriesTerms = 14;

// log2 x = exponent + offset + (negative ? -1 : 1) fraction, with offset and fraction in 1.127.
struct LogParts {
  int exponent = 0;
  UInt128 offset;                // log2 of the table's inverse; zero at m = 1 and m = 2
  bool negative = false;         // the sign of log2(1 + u)
  std::uint64_t uMagnitude = 0;  // |u| x 2^72, exact
  UInt128 series;                // log2(1 + u) / u in 1.127, within 2.6 units and the remainder
};

// Step 1 of every logarithm: x = 2^exponent m with m in [1, 2) split as m = (1 + u) / inverse
// for the table's inverse of round(256 m) / 256, which leaves |u| below 2^-8: m inverse has
// 63 + 9 fraction bits, so |u| x 2^72 is a whole word. The series in |u| = that x 2^-(64 + 8)
// is within 2.01 units of its stored coefficients' polynomial, which their rounding moves by
// 0.51 units, so within 2.6 units of the series to its last term.
LogParts SplitLogarithm(const FiniteOperand& x) {
  const int i = static_cast<int>((x.significand >> 55) + ((x.significand >> 54) & 1));
  const UInt128 scaled = UInt128::MultiplyFull(x.significand, kLogInverses[i - 256]);
  const UInt128 one = UInt128(1) << 72;
  LogParts parts;
  parts.exponent = x.exponent + (i == 512 ? 1 : 0);  // the inverse 1/2 contributes exactly 1
  parts.offset = i == 512 ? UInt128() : kLogOffsets[i - 256];
  parts.negative = scaled < one;
  parts.uMagnitude = (parts.negative ? one - scaled : scaled - one).Low();
  // Each sign its own copy of the series, so that the steps add or subtract without a choice.
  parts.series = parts.negative
                     ? EvaluateSeriesInFours(kLog2Series, kSeriesTerms, parts.uMagnitude, 8, false)
                     : EvaluateSeriesInFours(kLog2Series, kSeriesTerms, parts.uMagnitude, 8, true);
  return parts;
}

// log2 x for x near 1 (no exponent and no offset): u times the series, to a relative 2^-125.
// The series is within 2.6 units and its remainder 0.2, so the product, one more truncation,
// is within 3.8.
Approximation LogNearOne(const LogParts& parts) {
  const int shift = std::countl_zero(parts.uMagnitude);
  const UInt128 product = MultiplyByWord(parts.series, parts.uMagnitude << shift);
  // (|u| 2^(72 + shift)) (series 2^127) / 2^64 = |log2(1 + u)| x 2^(135 + shift).
  return ApproximationFromFixed(parts.negative, product, 135 + shift, 4);
}

// log2 x elsewhere, at least 2^-9.47 from zero (the nearest x to 1 that is not near-one here
// is 1 - 2^-10); in signed fixed point with 126 fraction bits for |log2 x| below 2 and 112
// above. The fraction is within 1.3 units (its truncation, the series' error and remainder
// shrunk by |u|) and the offset within 1.5 (rounded, then truncated).
Approximation LogAwayFromOne(const LogParts& parts) {
  const int fractionBits = parts.exponent >= -1 && parts.exponent <= 1 ? 126 : 112;
  const int drop = 127 - fractionBits;
  // series x |u| 2^72 / 2^64 is |log2(1 + u)| x 2^(127 + 8).
  const UInt128 fraction = MultiplyByWord(parts.series, parts.uMagnitude) >> (8 + drop);
  const std::uint64_t exponentWord =
      static_cast<std::uint64_t>(static_cast<std::int64_t>(parts.exponent));
  UInt128 total =
      (UInt128(parts.exponent < 0 ? ~std::uint64_t{0} : 0, exponentWord) << fractionBits) +
      (parts.offset >> drop);
  total = parts.negative ? total - fraction : total + fraction;
  const bool negative = total.High() >> 63 != 0;
  return ApproximationFromFixed(negative, negative ? UInt128() - total : total, fractionBits, 4);
}

// Returns y x 2^k rounded, exactly: the product of a 64-bit significand and |k| < 2^15.
ExtendedBits ScaleByExponent(const FiniteOperand& y, int k) {
  const UInt128 product =
      UInt128::MultiplyFull(y.significand, static_cast<std::uint64_t>(k < 0 ? -k : k));
  const int shift = product.CountLeadingZeros();
  return RoundToExtended({y.negative != (k < 0), y.exponent + 64 - shift, product << shift, false});
}

}  // namespace

Approximation ApproximateYLog2X(const FiniteOperand& y, const FiniteOperand& x) {
  assert(!x.negative);
  const LogParts parts = SplitLogarithm(x);
  const bool nearOne = parts.exponent == 0 && parts.offset.IsZero();
  const Approximation log = nearOne ? LogNearOne(parts) : LogAwayFromOne(parts);
  // y significand x log significand / 2^64, within log's error and one truncation.
  const UInt128 product = MultiplyByWord(log.significand, y.significand);
  return ApproximationFromFixed(y.negative != log.negative, product,
                                126 - y.exponent - log.exponent, log.error + 1);
}

ExtendedBits YLog2X(ExtendedBits y, ExtendedBits x) {
  const Operand a = Unpack(y), b = Unpack(x);
  if (IsNaNOrUnsupported(a.kind) || IsNaNOrUnsupported(b.kind))
    return NaNResult(y, a.kind, x, b.kind);
  if (b.value.negative && b.kind != ExtendedClass::Zero) return DefaultNaN();
  // log2 0 = -inf and log2 inf = inf, times y: 0 times either is invalid.
  if (b.kind == ExtendedClass::Zero || b.kind == ExtendedClass::Infinity) {
    if (a.kind == ExtendedClass::Zero) return DefaultNaN();
    return Infinity(a.value.negative != (b.kind == ExtendedClass::Zero));
  }
  const FiniteOperand logOf = FiniteFrom(b.value);
  const bool isOne = logOf.exponent == 0 && logOf.significand == ExtendedFormat::kIntegerBit;
  const bool belowOne = logOf.exponent < 0;
  if (a.kind == ExtendedClass::Infinity) {
    return isOne ? DefaultNaN() : Infinity(a.value.negative != belowOne);
  }
  if (a.kind == ExtendedClass::Zero || isOne) return Zero(a.value.negative != belowOne);
  const FiniteOperand factor = FiniteFrom(a.value);
  if (logOf.significand == ExtendedFormat::kIntegerBit)
    return ScaleByExponent(factor, logOf.exponent);
  ExtendedBits result;
  if (RoundApproximation(ApproximateYLog2X(factor, logOf), result) == Decision::Decided)
    return result;
  return RoundCarefully([&](int count) { return CarefulYLog2X(factor, logOf, count); });
}

// The careful path of y log2 x: with x = 2^e m and m within a factor sqrt 2 of 1, ln m =
// 2 atanh(s) = 2 s (1 + s^2/3 + s^4/5 + ...) for s = (m - 1) / (m + 1), |s| < 0.172, so each
// term is at most a thirty-third of the one before.
namespace {

constexpr std::uint64_t kRootTwo = 0xB504F333F9DE6484;  // sqrt 2 x 2^63, rounded down

}  // namespace

// At most 210 terms for FYL2X's s^2 below 0.03.
BigFixed AtanhSeries(const BigFixed& square) {
  BigFixed power = BigFromInteger(square.count, 1), sum = power;
  for (std::uint64_t j = 1; !BigIsZero(power); ++j) {
    power = BigMultiply(power, square);
    sum = BigAdd(sum, BigDivideSmall(power, 2 * j + 1));
  }
  return sum;
}

// Error: the quotient s' = s 2^k is within 1 unit and s^2 within 4; the series within 700;
// 2 s' A / ln 2 within 2100, and the last steps add 3, so 2^12 bounds the error of a value
// from 1/4 up.
BigApproximation CarefulYLog2X(const FiniteOperand& y, const FiniteOperand& x, int count) {
  assert(!x.negative);
  // Step 1: m = significand / 2^63, or half that (with the exponent one up) from sqrt 2 up;
  // s = |m - 1| / (m + 1) = d / (significand + one) with both scaled by 2^-64.
  const bool halve = x.significand > kRootTwo;
  const int exponent = x.exponent + (halve ? 1 : 0);
  const std::uint64_t oneBits = halve ? 0 : std::uint64_t{1} << 63;  // one, less 2^64 if halved
  const bool mBelowOne = halve || x.significand < oneBits;
  const std::uint64_t d = mBelowOne ? oneBits - x.significand : x.significand - oneBits;
  assert(d != 0);
  // Step 2: s' = s 2^k with k normalizing d, so that s keeps its full relative precision.
  const int k = std::countl_zero(d);
  const BigFixed denominator =
      BigAdd(BigFromBits(count, x.significand, 64), BigFromBits(count, 1, halve ? 0 : 1));
  const BigFixed scaledS = BigDivide(BigFromBits(count, d << k, 64), denominator);
  const BigFixed square = BigShiftRight(BigMultiply(scaledS, scaledS), 2 * k);
  // Step 3: |log2 m| x 2^k = 2 s' A / ln 2.
  const BigFixed log =
      BigDivide(BigMultiplySmall(BigMultiply(scaledS, AtanhSeries(square)), 2), BigLnTwo(count));
  const BigFixed ySignificand = BigFromBits(count, y.significand, 64);
  if (exponent == 0) {
    return {y.negative != mBelowOne, y.exponent + 1 - k, BigMultiply(log, ySignificand), 4096};
  }
  // Step 4: log2 x = exponent +- |log2 m|, where |log2 m| <= 1/2 leaves the exponent's sign.
  const BigFixed whole =
      BigFromInteger(count, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
  const BigFixed fraction = BigShiftRight(log, k);
  const bool sameSign = (exponent < 0) == mBelowOne;
  const BigFixed total = sameSign ? BigAdd(whole, fraction) : BigSubtract(whole, fraction);
  return {y.negative != (exponent < 0), y.exponent + 1, BigMultiply(total, ySignificand), 4096};
}

}  // namespace torvanix::soft
