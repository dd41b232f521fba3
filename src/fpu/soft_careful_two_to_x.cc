// The careful 2^x - 1: x P(x) with P(x) = (2^x - 1) / x = ln 2 x sum of z^k / (k+1)!, where
// z = x ln 2, summed term by term at the full width. No argument reduction is needed: |z| is
// below ln 2, so each term is at most a third of the one before.
#include <cassert>

#include "fpu/soft_careful.h"

namespace torvanix::soft {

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
