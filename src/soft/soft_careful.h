// The careful path of the elementary primitives: each result again, with BigFixed words at
// 320, 576 and then 1088 bits, for the rare arguments whose 128-bit approximation lies too
// close to a rounding boundary to say which way it rounds.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "soft/soft_big.h"
#include "soft/soft_fixed.h"

namespace torvanix::soft {

// A careful result: (negative ? -1 : 1) x value x 2^scale with value not zero, the exact
// result within error units of value's last word of it.
struct BigApproximation {
  bool negative = false;
  int scale = 0;
  BigFixed value;
  std::uint64_t error = 0;
};

// Rounds approximation to nearest even when its error bound decides the rounding.
Decision RoundBigApproximation(const BigApproximation& approximation, ExtendedBits& result);
// Returns approximation rounded as if it were exact, for when nothing else is left.
ExtendedBits RoundBigAsExact(const BigApproximation& approximation);

// The error bound of the careful evaluations of FSIN, FCOS and FYL2XP1, in units of the last
// word: their series within 450, pi and each product and quotient within a few more.
inline constexpr std::uint64_t kCarefulError = 4096;

// The word counts tried in turn.
inline constexpr int kCarefulWordCounts[] = {5, 9, 17};

// Returns the correctly rounded result that evaluate(count) approximates, trying each word
// count until one decides. Past 1088 bits a result would have to lie within 2^-1000 of a
// midpoint (impossible for the one-argument primitives, whose results are never midpoints,
// and not met for the others); the last approximation is then rounded as it stands.
template <typename Evaluate>
ExtendedBits RoundCarefully(const Evaluate& evaluate) {
  ExtendedBits result;
  BigApproximation approximation;
  for (const int count : kCarefulWordCounts) {
    approximation = evaluate(count);
    if (RoundBigApproximation(approximation, result) == Decision::Decided) return result;
  }
  return RoundBigAsExact(approximation);
}

// Returns atanh(s) / s = sum of s^(2j) / (2j + 1) from square = s^2 below 1, the terms summed
// until they vanish in square's words, each within 3 units: the series of the careful
// logarithms (FYL2X's s^2 below 0.03, FYL2XP1's up to 1/9).
BigFixed AtanhSeries(const BigFixed& square);

// pi and ln 2 with count words (up to 17), truncated, from tables computed in exact integers
// (Machin's formula, 2 atanh(1/3)): the instructions that run on the careful path's words
// alone, FSIN, FCOS, FSINCOS and FYL2XP1, take them so as not to compute them afresh.
BigFixed TabledPi(int count);
BigFixed TabledLnTwo(int count);

// The careful forms of the four primitives, for finite non-zero operands in each one's fast
// domain (see the primitives' files); count words of BigFixed.
BigApproximation CarefulTwoToXMinusOne(const FiniteOperand& x, int count);
BigApproximation CarefulYLog2X(const FiniteOperand& y, const FiniteOperand& x, int count);
BigApproximation CarefulTangent(const FiniteOperand& t, int count);
BigApproximation CarefulArctangent(const FiniteOperand& y, const FiniteOperand& x, int count);

}  // namespace torvanix::soft
