// The careful angle of (x, y): atan r for r = min / max of |x| and |y| by Euler's series
// atan(r) / r = (1 / (1 + r^2)) x sum of c_n w^n, with w = r^2 / (1 + r^2) <= 1/2 and
// c_n = 2n / (2n + 1) x c_(n-1), c_0 = 1, whose terms at least halve; then turned into the
// octant with pi from Machin's formula.
#include <cassert>

#include "fpu/soft_careful.h"

namespace torvanix::soft {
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
