// FPTAN: the partial tangent, x = 1 and y = tan t correctly rounded, for |t| <= Pi64 / 4.
//
// tan 0 = 0 is the only exact result: for a rational t other than 0, tan t is transcendental
// (Lindemann's theorem: tan of a non-zero algebraic number is transcendental), neither an
// Extended value nor a midpoint, so a close enough approximation decides its rounding.
#include <cassert>

#include "base/ieee.h"
#include "base/x87_constants.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_tables.h"

namespace torvanix::soft {
namespace {

constexpr int kSeriesTerms = 9;  // h_9 d^18 < 2^-136 for d below 2^-7

// The series' terms below the fourth multiply by all of d^2; the rest by its top word, which
// is below d^2 by under 2^-78 and leaves step k short by under 2^-78 h_(k+1) (d^2)^k < 2^-140
// for k from 4 up.
constexpr int kFullSteps = 4;

// H(d^2) = tan(d) / d for d^2 = square x 2^-(128 + shift) below 2^-14, within 2.6 units of
// 2^-127: 2.01 for the steps' truncations, 0.51 for the coefficients' rounding, and under
// 0.01 for the word steps and the remainder. Always inline, so that the common path's shift of
// 14 folds into every step's shifts.
[[gnu::always_inline]] inline UInt128 TangentSeries(UInt128 square, int shift) {
  return EvaluateSeries(kTangentSeries, kSeriesTerms, square, shift, kFullSteps, false);
}

// tan t = t H(t^2) for |t| below 2^-7, t^2 = significand^2 x 2^-(128 + shift) exactly: H
// within 2.6 units of 2^-127 and the product, one more truncation, within 3.6.
Approximation SmallTangent(const FiniteOperand& t) {
  const UInt128 series =
      TangentSeries(UInt128::MultiplyFull(t.significand, t.significand), -2 - 2 * t.exponent);
  // significand x H x 2^63 = tan |t| x 2^(126 - exponent).
  const UInt128 product = MultiplyByWord(series, t.significand);
  return ApproximationFromFixed(t.negative, product, 126 - t.exponent, 4);
}

// Returns a word from the top word of the doubled denominator 2 (1 - T tau) in 1.127 up, by
// at most 3.3, for T = tan(j/128) with j from 1 (T's top word given), tau = tan d and d =
// dWord x 2^-71 from 2^-71 to 2^-7: tau to 2^-64 in word steps that need not wait for the
// series. That top word is 2^64 - ceil(P / 2^63) for the truncated product P = T tau x 2^127
// of Step 3 below, within 2^-50 of X = T tau x 2^64.
std::uint64_t DenominatorSeedWord(std::uint64_t tangentTop, std::uint64_t dWord) {
  // Step 1: d^2 x 2^78 and d^3 x 2^85, each truncated.
  const std::uint64_t square = UInt128::MultiplyFull(dWord, dWord).High();
  const std::uint64_t cube = UInt128::MultiplyFull(square, dWord).High();
  // Step 2: S = 1/3 + 2/15 d^2 + 17/315 d^4 in 0.64, truncated; tau = d + d^3 S + r with
  // 0 < r < 2^-68.4 (62/2835 d^9 and what follows).
  constexpr std::uint64_t kThird = 0x5555555555555555;            // 1/3 x 2^64, rounded down
  constexpr std::uint64_t kTwoFifteenths = 0x2222222222222222;    // 2/15 x 2^64, rounded down
  constexpr std::uint64_t kSeventeen315ths = 0x0DD0DD0DD0DD0DD0;  // 17/315 x 2^64, rounded down
  std::uint64_t sum =
      kTwoFifteenths + (UInt128::MultiplyFull(kSeventeen315ths, square).High() >> 14);
  sum = kThird + (UInt128::MultiplyFull(sum, square).High() >> 14);
  // Step 3: tau' = tau x 2^70 less at most 5 units (d's dropped bit, two truncations and r),
  // below 2^64 for tau below 2^-6; then Y = floor(floor(T' tau' / 2^64) / 2^6) with T' = T's
  // top word within one unit below T x 2^64, so that X - 1.2 < Y <= X.
  const std::uint64_t tauWord = (dWord >> 1) + (UInt128::MultiplyFull(sum, cube).High() >> 15);
  const std::uint64_t y = UInt128::MultiplyFull(tangentTop, tauWord).High() >> 6;
  // Step 4: X' = max(Y - 1, 1) is at most ceil(P / 2^63) (P is at least 2^49) and at least
  // P / 2^63 - 2.3, so 2^64 - X' is the top word or up to 3.3 above it.
  return 0 - (y > 1 ? y - 1 : 1);
}

}  // namespace

Approximation ApproximateTangent(const FiniteOperand& t) {
  assert(t.exponent <= -1);
  if (t.exponent < -7) return SmallTangent(t);
  // Step 1: |t| = j / 128 + d with d below 2^-7. |t| = significand x 2^(exponent - 63) has
  // no bits below 2^-70, so j is the significand's top bits and d x 2^71 the rest of them,
  // one word, and its square two.
  const int j = static_cast<int>(t.significand >> (56 - t.exponent));
  const std::uint64_t d = t.significand << (8 + t.exponent);  // d = this x 2^-71
  // tan(j/128) itself for t on the table's step, to half a unit of 2^-128.
  if (d == 0) return ApproximationFromFixed(t.negative, kTangents[j], 128, 1);
  const std::uint64_t seedWord = DenominatorSeedWord(kTangents[j].High(), d);
  // Step 2: tau = tan d = d H(d^2) in 1.127, within 1.1 units (H within 2.6, shrunk by d, and
  // the product's one truncation).
  const UInt128 tau = MultiplyByWord(TangentSeries(UInt128::MultiplyFull(d, d), 14), d) >> 7;
  // Step 3: tan |t| = (T + tau) / (1 - T tau) for T = tan(j/128); the numerator in 1.127
  // within 2.4 units, the denominator within 2.2, from 0.99 to 1.
  const UInt128 numerator = (kTangents[j] >> 1) + tau;
  const UInt128 denominator = (UInt128(1) << 127) - MultiplyHigh(kTangents[j], tau);
  // Step 4: the quotient, from the inverse of the denominator doubled into [1, 2) (T tau is
  // at least 2^-78), seeded from the word formed beside the series, which leaves the inverse
  // up to 8.1 units below where its own top word leaves it 5.5: within 34 units of 2^-127,
  // and at least tan(1/128), so normalizing costs 8 bits at most.
  assert(denominator.High() >> 63 == 0);
  const UInt128 quotient = MultiplyHigh(numerator, Reciprocal(denominator << 1, seedWord));
  return ApproximationFromFixed(t.negative, quotient, 125, 9);
}

TangentPair<ExtendedBits> PartialTangent(ExtendedBits t) {
  const Operand operand = Unpack(t);
  switch (operand.kind) {
    case ExtendedClass::NaN:
    case ExtendedClass::Unsupported:
      return {NaNResult(t, operand.kind), NaNResult(t, operand.kind)};
    case ExtendedClass::Infinity:
      return {DefaultNaN(), DefaultNaN()};
    case ExtendedClass::Zero:
      return {kExtendedOne, t};
    default:
      break;
  }
  const FiniteOperand finite = FiniteFrom(operand.value);
  const bool beyondQuarterPi =
      finite.exponent > -1 ||
      (finite.exponent == -1 && finite.significand > kQuarterPi64.significand);
  if (beyondQuarterPi) return {DefaultNaN(), DefaultNaN()};
  ExtendedBits result;
  if (RoundApproximation(ApproximateTangent(finite), result) != Decision::Decided) {
    result = RoundCarefully([&](int count) { return CarefulTangent(finite, count); });
  }
  return {kExtendedOne, result};
}

// The careful path: tan t = t S / C with S = sin(t) / t and C = cos t by their Taylor
// series, whose terms shrink at least tenfold for |t| <= Pi64 / 4.
namespace {

// The sum of (-1)^k term_k, with term_0 = 1 and term_k = term_(k-1) t^2 / ((2k + offset - 1)
// (2k + offset)): offset 1 gives sin(t) / t, offset 0 gives cos t. Each term is within 3
// units, and the positive and negative terms are summed apart.
BigFixed AlternatingSeries(const BigFixed& square, std::uint64_t offset) {
  BigFixed term = BigFromInteger(square.count, 1), positive = term;
  BigFixed negative = BigFromInteger(square.count, 0);
  for (std::uint64_t k = 1; !BigIsZero(term); ++k) {
    term = BigDivideSmall(BigMultiply(term, square), (2 * k + offset - 1) * (2 * k + offset));
    if (k % 2 == 1) {
      negative = BigAdd(negative, term);
    } else {
      positive = BigAdd(positive, term);
    }
  }
  return BigSubtract(positive, negative);
}

}  // namespace

// Error: S and C within 450 units each (at most 150 terms), their quotient (C at least 0.7)
// within 1450 and the product with the significand one more, so 2^12 bounds the error of a
// value from 1/2 up.
BigApproximation CarefulTangent(const FiniteOperand& t, int count) {
  assert(t.exponent <= -1);
  const BigFixed magnitude = BigFromBits(count, t.significand, 63 - t.exponent);
  const BigFixed square = BigMultiply(magnitude, magnitude);
  const BigFixed ratio = BigDivide(AlternatingSeries(square, 1), AlternatingSeries(square, 0));
  // tan t = significand / 2^64 x S / C x 2^(exponent + 1).
  return {t.negative, t.exponent + 1, BigMultiply(ratio, BigFromBits(count, t.significand, 64)),
          4096};
}

}  // namespace torvanix::soft
