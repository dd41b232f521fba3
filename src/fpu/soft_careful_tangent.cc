// The careful tangent: tan t = t S / C with S = sin(t) / t and C = cos t by their Taylor
// series, whose terms shrink at least tenfold for |t| <= Pi64 / 4.
#include <cassert>

#include "fpu/soft_careful.h"

namespace torvanix::soft {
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
