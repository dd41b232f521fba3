// The careful y log2 x: with x = 2^e m and m within a factor sqrt 2 of 1, ln m =
// 2 atanh(s) = 2 s (1 + s^2/3 + s^4/5 + ...) for s = (m - 1) / (m + 1), |s| < 0.172, so each
// term is at most a thirty-third of the one before.
#include <bit>
#include <cassert>

#include "fpu/soft_careful.h"

namespace torvanix::soft {
namespace {

constexpr std::uint64_t kRootTwo = 0xB504F333F9DE6484;  // sqrt 2 x 2^63, rounded down

// Returns the sum of s^2j / (2j + 1) from s^2 (each term within 3 units; at most 210 terms).
BigFixed AtanhSeries(const BigFixed& square) {
  BigFixed power = BigFromInteger(square.count, 1), sum = power;
  for (std::uint64_t j = 1; !BigIsZero(power); ++j) {
    power = BigMultiply(power, square);
    sum = BigAdd(sum, BigDivideSmall(power, 2 * j + 1));
  }
  return sum;
}

}  // namespace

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
