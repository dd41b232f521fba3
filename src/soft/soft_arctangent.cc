// FPATAN: the angle of the point (x, y), from -pi to pi, correctly rounded.
//
// atan(r) for the ratio r = min / max of |x| and |y| is 0 only at r = 0, and transcendental
// for every other rational r: were atan r = a algebraic and not 0, tan a = r would be
// algebraic, which Lindemann's theorem rules out. The angle is that value, or pi/2, pi minus
// or plus it, or one of those multiples of pi alone, all transcendental, so no result but a
// zero is an Extended value or a midpoint, and a close enough approximation decides each.
#include <cassert>

#include "base/ieee.h"
#include "soft/soft_careful.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_tables.h"

namespace torvanix::soft {
namespace {

constexpr int kSeriesTerms = 8;  // the remainder d^17 / 17 < 2^-128 for |d| below 2^-7.5
// The series' terms below the third multiply by all of d^2; the rest by its top word, which
// is below d^2 by under 2^-78 and leaves step k short by under 2^-78 g_(k+1) (d^2)^k < 2^-129
// for k from 3 up, with d^2 below 2^-16.
constexpr int kFullSteps = 3;
enum PiMultiple { kQuarterPi, kHalfPi, kThreeQuarterPi, kPi };

// Returns the correctly rounded multiple of pi, of either sign.
ExtendedBits RoundedPiMultiple(PiMultiple multiple, bool negative) {
  ExtendedBits result;
  const Decision decision =
      RoundApproximation(ApproximationFromFixed(negative, kPiMultiples[multiple], 126, 1), result);
  assert(decision == Decision::Decided);
  (void)decision;
  return result;
}

// The angle from the first octant's angle theta (in 2.126, within error units) for the
// octant: swapped when |y| > |x|, mirrored when x < 0.
Approximation TurnIntoOctant(UInt128 theta, bool swapped, bool mirrored, bool negative,
                             std::uint64_t error) {
  UInt128 angle = theta;
  if (swapped)
    angle = mirrored ? kPiMultiples[kHalfPi] + theta : kPiMultiples[kHalfPi] - theta;
  else if (mirrored)
    angle = kPiMultiples[kPi] - theta;
  return ApproximationFromFixed(negative, angle, 126, error + 1);
}

// atan(r) x 2^(125 + apart) for r = numerator / denominator below 2^-8 (exponents 9 or more
// apart): r G(r^2), to a relative 2^-120.9, that is 40 units.
UInt128 SmallArctangent(const FiniteOperand& numerator, const FiniteOperand& denominator,
                        int apart) {
  const UInt128 quotient = MultiplyHigh(UInt128(numerator.significand) << 64,
                                        Reciprocal(UInt128(denominator.significand) << 64));
  // quotient^2 is in 4.124, so r^2 = that x 2^-(128 + 2 apart - 4).
  const UInt128 series =
      EvaluateSeries(kArctangentSeries, kSeriesTerms, MultiplyHigh(quotient, quotient),
                     2 * apart - 4, kFullSteps, true);
  return MultiplyHigh(quotient, series);
}

// atan(r) for r from 2^-9 to 1 in 2.126, within 5 units: with j = round(128 r) and
// c = j / 128, atan r = atan c + atan d for d = (r - c) / (1 + r c), formed exactly as
// (128 a - j b) / (128 b + j a) from the operands' significands a and b.
UInt128 TableArctangent(const FiniteOperand& numerator, const FiniteOperand& denominator,
                        int apart) {
  const UInt128 a = UInt128(numerator.significand) << (8 - apart),
                b = UInt128(denominator.significand) << 8;
  std::uint64_t remainder = 0;
  const std::uint64_t floor256r = DivideWithRemainder(a, denominator.significand, remainder).Low();
  const std::uint64_t j = (floor256r + 1) >> 1;
  const UInt128 rotatedB = (b << 7) + a * UInt128(j), scaledA = a << 7, jB = b * UInt128(j);
  const bool dNegative = scaledA < jB;
  const UInt128 rotatedA = dNegative ? jB - scaledA : scaledA - jB;
  // d = rotatedA / rotatedB from the inverse of rotatedB normalized, in 0.128.
  const int shift = rotatedB.CountLeadingZeros();
  const UInt128 d = MultiplyHigh(rotatedA << shift, Reciprocal(rotatedB << shift)) << 2;
  // d is below 2^-8, so d^2 = (d x 2^8)^2 x 2^-(128 + 16) keeps its top word full.
  assert(d.High() >> 56 == 0);
  const UInt128 series = EvaluateSeries(kArctangentSeries, kSeriesTerms,
                                        MultiplyHigh(d << 8, d << 8), 16, kFullSteps, true);
  const UInt128 atanD = MultiplyHigh(d, series) >> 1;
  const UInt128 atanC = kArctangents[j] >> 2;
  return dNegative ? atanC - atanD : atanC + atanD;
}

}  // namespace

Approximation ApproximateArctangent(const FiniteOperand& y, const FiniteOperand& x) {
  const bool swapped =
      y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand);
  const FiniteOperand& numerator = swapped ? x : y;
  const FiniteOperand& denominator = swapped ? y : x;
  const int apart = denominator.exponent - numerator.exponent;
  if (apart <= 8)
    return TurnIntoOctant(TableArctangent(numerator, denominator, apart), swapped, x.negative,
                          y.negative, 5);
  const UInt128 product = SmallArctangent(numerator, denominator, apart);
  if (!swapped && !x.negative) return ApproximationFromFixed(y.negative, product, 125 + apart, 40);
  // Far from pi/2 and pi: the small angle in 2.126 need not keep its relative precision.
  const UInt128 theta = apart - 1 >= 128 ? UInt128() : product >> (apart - 1);
  return TurnIntoOctant(theta, swapped, x.negative, y.negative, 2);
}

ExtendedBits PartialArctangent(ExtendedBits y, ExtendedBits x) {
  const Operand a = Unpack(y), b = Unpack(x);
  if (IsNaNOrUnsupported(a.kind) || IsNaNOrUnsupported(b.kind))
    return NaNResult(y, a.kind, x, b.kind);
  const bool yNegative = a.value.negative, xNegative = b.value.negative;
  // The axes and the infinities: the angle of the limiting direction.
  if (a.kind == ExtendedClass::Infinity) {
    if (b.kind != ExtendedClass::Infinity) return RoundedPiMultiple(kHalfPi, yNegative);
    return RoundedPiMultiple(xNegative ? kThreeQuarterPi : kQuarterPi, yNegative);
  }
  if (a.kind == ExtendedClass::Zero || b.kind == ExtendedClass::Infinity) {
    return xNegative ? RoundedPiMultiple(kPi, yNegative) : Zero(yNegative);
  }
  if (b.kind == ExtendedClass::Zero) return RoundedPiMultiple(kHalfPi, yNegative);
  const FiniteOperand finiteY = FiniteFrom(a.value), finiteX = FiniteFrom(b.value);
  ExtendedBits result;
  if (RoundApproximation(ApproximateArctangent(finiteY, finiteX), result) == Decision::Decided)
    return result;
  return RoundCarefully([&](int count) { return CarefulArctangent(finiteY, finiteX, count); });
}

// The careful path of the angle: atan r for r = min / max of |x| and |y| by Euler's series
// atan(r) / r = (1 / (1 + r^2)) x sum of c_n w^n, with w = r^2 / (1 + r^2) <= 1/2 and
// c_n = 2n / (2n + 1) x c_(n-1), c_0 = 1, whose terms at least halve; then turned into the
// octant with pi from Machin's formula.
namespace {

// Returns atan(r) / r from r^2, within 2^14 units (each term within 10, at most 1100 terms).
BigFixed ArctangentOverRatio(const BigFixed& square) {
  const BigFixed onePlus = BigAdd(BigFromInteger(square.count, 1), square);
  const BigFixed w = BigDivide(square, onePlus);
  BigFixed term = BigFromInteger(square.count, 1), sum = term;
  for (std::uint64_t n = 1; !BigIsZero(term); ++n) {
    term = BigDivideSmall(BigMultiplySmall(BigMultiply(term, w), 2 * n), 2 * n + 1);
    sum = BigAdd(sum, term);
  }
  return BigDivide(sum, onePlus);
}

}  // namespace

// Error: the quotient within 1 unit, its square within 5, atan(r) / r within 2^14 and the
// product with the quotient (up to 2) within 2^15 + 3; pi adds 2 and the shifts 2, so 2^16
// bounds the error of a value from 1/4 up.
BigApproximation CarefulArctangent(const FiniteOperand& y, const FiniteOperand& x, int count) {
  const bool swapped =
      y.exponent > x.exponent || (y.exponent == x.exponent && y.significand > x.significand);
  const FiniteOperand& numerator = swapped ? x : y;
  const FiniteOperand& denominator = swapped ? y : x;
  const int apart = denominator.exponent - numerator.exponent;
  // Step 1: r = quotient x 2^-apart, quotient from 1/2 to 2.
  const BigFixed quotient = BigDivide(BigFromBits(count, numerator.significand, 64),
                                      BigFromBits(count, denominator.significand, 64));
  const BigFixed square = BigShiftRight(BigMultiply(quotient, quotient), 2 * apart);
  const BigFixed angle = BigMultiply(quotient, ArctangentOverRatio(square));
  if (!swapped && !x.negative) return {y.negative, -apart, angle, 65536};
  // Step 2: pi/2 - theta, pi/2 + theta or pi - theta.
  const BigFixed theta = BigShiftRight(angle, apart);
  const BigFixed pi = BigPi(count), halfPi = BigShiftRight(pi, 1);
  BigFixed turned;
  if (swapped) {
    turned = x.negative ? BigAdd(halfPi, theta) : BigSubtract(halfPi, theta);
  } else {
    turned = BigSubtract(pi, theta);
  }
  return {y.negative, 0, turned, 65536};
}

}  // namespace torvanix::soft
