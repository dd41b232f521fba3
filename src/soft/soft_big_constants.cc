// ln 2 and pi for the careful path, from series whose terms shrink by a fixed ratio, so
// that each needs only divisions by small integers. Both run with a guard word: each term
// is at most a few units of the guard word off and there are at most a thousand terms, far
// less than one unit of the last word kept.
#include <cassert>

#include "soft/soft_big.h"

namespace torvanix::soft {
namespace {

// Returns a with its last (guard) word dropped.
BigFixed DropGuardWord(const BigFixed& a) {
  BigFixed result = a;
  --result.count;
  result.words[result.count] = 0;
  return result;
}

// Returns atanh(1/n) (alternate clear) or atan(1/n) (alternate set) for n from 2 up:
// the sum of (+-1)^k / ((2k + 1) n^(2k + 1)), positive and negative terms summed apart.
BigFixed InverseSeries(int count, std::uint64_t n, bool alternate) {
  BigFixed power = BigDivideSmall(BigFromInteger(count, 1), n);
  BigFixed positive = BigFromInteger(count, 0), negative = positive;
  for (std::uint64_t k = 0; !BigIsZero(power); ++k) {
    const BigFixed term = BigDivideSmall(power, 2 * k + 1);
    if (alternate && k % 2 == 1) {
      negative = BigAdd(negative, term);
    } else {
      positive = BigAdd(positive, term);
    }
    power = BigDivideSmall(power, n * n);
  }
  return BigSubtract(positive, negative);
}

}  // namespace

BigFixed BigLnTwo(int count) {
  assert(count < kBigMaxWords);
  return DropGuardWord(BigMultiplySmall(InverseSeries(count + 1, 3, false), 2));
}

BigFixed BigPi(int count) {
  assert(count < kBigMaxWords);
  // Machin: pi = 16 atan(1/5) - 4 atan(1/239).
  const BigFixed fifth = BigMultiplySmall(InverseSeries(count + 1, 5, true), 16);
  const BigFixed inverse239 = BigMultiplySmall(InverseSeries(count + 1, 239, true), 4);
  return DropGuardWord(BigSubtract(fifth, inverse239));
}

}  // namespace torvanix::soft
