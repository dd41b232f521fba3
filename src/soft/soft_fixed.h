// Fixed-point helpers of the elementary primitives on UInt128, the 128-bit approximations
// they form, and the rounding test that decides from such an approximation.
//
// Formats are named by their integer and fraction bits: "1.127" holds value x 2^127 (from 0 to
// just under 2), "0.128" holds value x 2^128 (from 0 to just under 1). MultiplyHigh of a 1.127
// and a 0.128 number is their product in 1.127, truncated by less than one unit.
#pragma once

#include <bit>
#include <cassert>
#include <cstdint>

#include "base/ieee.h"
#include "base/wide_integer.h"
#include "soft/soft_round.h"

namespace torvanix::soft {

// A finite non-zero operand as the primitives read it: significand x 2^(exponent - 63), with
// bit 63 of significand set (denormals normalized).
struct FiniteOperand {
  bool negative = false;
  int exponent = 0;
  std::uint64_t significand = 0;
};

// Returns the finite non-zero value Unpack gave as a FiniteOperand.
inline FiniteOperand FiniteFrom(const Unpacked& value) {
  assert(value.significand.High() >> 63 == 1 && value.significand.Low() == 0);
  return {value.negative, value.exponent, value.significand.High()};
}

// A result known to within an error bound: its value is (negative ? -1 : 1) x significand x
// 2^(exponent - 127) with bit 127 of significand set, and the exact result lies within error
// units of 2^(exponent - 127) of it.
struct Approximation {
  bool negative = false;
  int exponent = 0;
  UInt128 significand;
  std::uint64_t error = 0;
};

enum class Decision { Decided, TooClose };

// RoundApproximation for a result beyond or below the normal range, out of line.
Decision RoundApproximationBeyondNormal(const Approximation& approximation, ExtendedBits& result);

// Rounds approximation to nearest even when its error bound keeps every rounding boundary
// (a midpoint between two neighbouring Extended values) outside the interval it allows;
// otherwise says TooClose and leaves result alone.
inline Decision RoundApproximation(const Approximation& approximation, ExtendedBits& result) {
  const UInt128 significand = approximation.significand;
  assert(significand.High() >> 63 == 1 && approximation.error < (std::uint64_t{1} << 62));
  // The common case, a normal result: the low word against its half, the high word kept, and
  // a carry out only from all ones, which gives 1.0 one binade up.
  const int biased = approximation.exponent + ExtendedFormat::kBias;
  if (biased < 1 || biased >= ExtendedFormat::kExponentAllOnes - 1) [[unlikely]] {
    return RoundApproximationBeyondNormal(approximation, result);
  }
  const std::uint64_t low = significand.Low();
  const bool above = low > kGuardHalf;
  if ((above ? low - kGuardHalf : kGuardHalf - low) <= approximation.error) {
    return Decision::TooClose;
  }
  const std::uint64_t kept = significand.High() + (above ? 1 : 0);
  const int sign = approximation.negative ? ExtendedFormat::kSignBit : 0;
  result = kept == 0 ? ExtendedBits{ExtendedFormat::kIntegerBit,
                                    static_cast<std::uint16_t>(sign | (biased + 1))}
                     : ExtendedBits{kept, static_cast<std::uint16_t>(sign | biased)};
  return Decision::Decided;
}

// The fast paths of the four elementary primitives: each result to about 2^-110 relative,
// with a proven error bound for the rounding test (the tests hold every bound against MPFR).
// 2^x - 1 for a finite x with 0 < |x| < 1.
Approximation ApproximateTwoToXMinusOne(const FiniteOperand& x);
// y log2 x for finite non-zero y and a finite positive x that is not a power of two.
Approximation ApproximateYLog2X(const FiniteOperand& y, const FiniteOperand& x);
// tan t for a finite t with 0 < |t| <= Pi64 / 4.
Approximation ApproximateTangent(const FiniteOperand& t);
// The angle of (x, y) for finite x and y, not both zero and y not zero.
Approximation ApproximateArctangent(const FiniteOperand& y, const FiniteOperand& x);

// Returns the top 128 bits of the 192-bit product of a and v, that is a x v / 2^64, truncated
// by less than one unit: two word products where a 128-bit factor takes four.
inline UInt128 MultiplyByWord(UInt128 a, std::uint64_t v) {
  return UInt128::MultiplyFull(a.High(), v) + UInt128(UInt128::MultiplyFull(a.Low(), v).High());
}

// Returns sum of coefficients[k] (+-z)^k for k below count, coefficients in 1.127, for
// z = v x 2^-(128 + shift) with a 128-bit v (a square) and shift from 14 up. The series splits
// at m = fullSteps (from 1 to count - 1) into A(z), the terms below m, and B(z), those from m
// on over z^m, which run by Horner's rule side by side while z^m forms beside them; the sum is
// A + z^m B. A's steps multiply by all of v, each forming floor(sum z) with one truncation by
// under one unit of 2^-127, so that A is within 1 / (1 - 2^-shift) units of its stored
// coefficients' polynomial; B's steps multiply by v's top word alone, which leaves step k
// short by under sum x 2^-(64 + shift) besides, an error that z^k shrinks (each caller bounds
// it). z^m shrinks B's truncations and its own to nothing and z^m B truncates once more, so
// the whole is within 2.01 units of the exact polynomial of the stored coefficients, less
// those shortfalls. An alternating sum needs each coefficient above z times the rest, which
// every series here has. Always inline, so that a caller's constant count, split and shift fold
// into the steps.
[[gnu::always_inline]] inline UInt128 EvaluateSeries(const UInt128* coefficients, int count,
                                                     UInt128 v, int shift, int fullSteps,
                                                     bool alternate) {
  assert(shift >= 14 && fullSteps >= 1 && fullSteps < count);
  const auto horner = [&](int first, int last, bool full) {
    UInt128 sum = coefficients[last];
    for (int k = last - 1; k >= first; --k) {
      UInt128 product;
      if (shift < 128) {
        product = full ? MultiplyHigh(sum, v) >> shift : MultiplyByWord(sum, v.High()) >> shift;
      }
      assert(!alternate || product <= coefficients[k]);
      sum = alternate ? coefficients[k] - product : coefficients[k] + product;
    }
    return sum;
  };
  const int m = fullSteps;
  const UInt128 low = horner(0, m - 1, true), high = horner(m, count - 1, false);
  // (v / 2^128)^m x 2^128 by squaring, m's bits from the top: a product of two factors below
  // 1 truncates by under one unit and adds its factors' errors, so the power is within m - 1
  // units, as m - 1 single steps would leave it; z^m = that x 2^-(128 + m shift).
  UInt128 power = v;
  for (int bit = std::bit_width(static_cast<unsigned>(m)) - 2; bit >= 0; --bit) {
    power = MultiplyHigh(power, power);
    if (((m >> bit) & 1) != 0) power = MultiplyHigh(power, v);
  }
  const int powerShift = m * shift;
  const UInt128 highTerm = powerShift >= 128 ? UInt128() : MultiplyHigh(high, power) >> powerShift;
  // (-z)^m is negative for an odd m.
  if (alternate && m % 2 == 1) {
    assert(highTerm <= low);
    return low - highTerm;
  }
  return low + highTerm;
}

// Returns sum of coefficients[k] (+-z)^k for k below count (at least 2), coefficients in 1.127,
// for z = v x 2^-(64 + shift) with shift from 8 up: an argument whose significant bits fit one
// word v, its scale apart, so that each step multiplies by a word. The series splits at
// m = count / 2 into A(z), the terms below m, and B(z), those from m on over z^m; both run by
// Horner's rule side by side, each half as long a chain of steps as the whole would be, while
// z^m forms beside them, and the sum is A + z^m B. A step forms floor(sum z) as
// floor(floor(sum v / 2^64) / 2^shift), one truncation by under one unit of 2^-127, and
// z < 2^-shift shrinks the earlier steps' errors, so A is within 1 / (1 - 2^-shift) < 1.004
// units of its stored coefficients' polynomial; z^m (below 2^-8m) shrinks B's error and its
// own to nothing, and z^m B truncates once more, so the whole is within 2.01 units of the
// exact polynomial of the stored coefficients. An alternating sum needs each coefficient
// above z times the rest, which every series here has.
[[gnu::always_inline]] inline UInt128 EvaluateSeries(const UInt128* coefficients, int count,
                                                     std::uint64_t v, int shift, bool alternate) {
  assert(count >= 2 && shift >= 8);
  const auto horner = [&](int first, int last) {
    UInt128 sum = coefficients[last];
    for (int k = last - 1; k >= first; --k) {
      const UInt128 product = shift >= 128 ? UInt128() : MultiplyByWord(sum, v) >> shift;
      assert(!alternate || product <= coefficients[k]);
      sum = alternate ? coefficients[k] - product : coefficients[k] + product;
    }
    return sum;
  };
  const int m = count / 2;
  const UInt128 low = horner(0, m - 1), high = horner(m, count - 1);
  // (v / 2^64)^m x 2^128, each step truncating by under one unit; z^m = that x 2^-(128 + m shift).
  UInt128 power = UInt128(v, 0);
  for (int k = 1; k < m; ++k) power = MultiplyByWord(power, v);
  const int powerShift = m * shift;
  const UInt128 highTerm = powerShift >= 128 ? UInt128() : MultiplyHigh(high, power) >> powerShift;
  // (-z)^m is negative for an odd m.
  if (alternate && m % 2 == 1) {
    assert(highTerm <= low);
    return low - highTerm;
  }
  return low + highTerm;
}

// Returns what the EvaluateSeries above returns for a word v, in shorter chains for a long
// series, where each half's chain and z^m's would be long. The series splits into chunks of
// four terms, P_i(z) for the terms from 4i, each by Horner's rule and all side by side, while
// z^4 forms beside them; the sum is then P_0 + z^4 (P_1 + z^4 (P_2 + ...)) from the last
// chunk, so that the longest chain is a chunk's three steps and one product for each chunk
// after it. P_0 is within 1 / (1 - 2^-shift) < 1.004 units of its stored coefficients'
// polynomial as each half is above; z^4 (below 2^-32) shrinks the inner chunks' errors and
// its own to nothing, and the outer product truncates once more, so the whole is within 2.01
// units of the exact polynomial of the stored coefficients. The chunks start at even powers,
// so (-z)^4i = z^4i and each adds; an alternating sum needs each coefficient above z times
// the rest, as above.
[[gnu::always_inline]] inline UInt128 EvaluateSeriesInFours(const UInt128* coefficients, int count,
                                                            std::uint64_t v, int shift,
                                                            bool alternate) {
  assert(count >= 2 && shift >= 8);
  const auto horner = [&](int first, int last) {
    UInt128 sum = coefficients[last];
    for (int k = last - 1; k >= first; --k) {
      const UInt128 product = shift >= 128 ? UInt128() : MultiplyByWord(sum, v) >> shift;
      assert(!alternate || product <= coefficients[k]);
      sum = alternate ? coefficients[k] - product : coefficients[k] + product;
    }
    return sum;
  };
  // (v / 2^64)^4 x 2^128 from v^2 exactly, within one unit below; z^4 = that x 2^-(128 +
  // 4 shift).
  const UInt128 square = UInt128::MultiplyFull(v, v);
  const UInt128 fourth = MultiplyHigh(square, square);
  const int fourthShift = 4 * shift;
  int first = (count - 1) / 4 * 4;
  UInt128 sum = horner(first, count - 1);
  for (first -= 4; first >= 0; first -= 4) {
    const UInt128 rest = fourthShift >= 128 ? UInt128() : MultiplyHigh(sum, fourth) >> fourthShift;
    sum = horner(first, first + 3) + rest;
  }
  return sum;
}

// Returns 1 / b in 1.127 for b in [1, 2) given in 1.127 (bit 127 set), seeded from top, a
// word from b's top word up: for the top word itself, from 5.5 units of 2^-127 below the
// exact inverse to 2 above it. Given ahead of b, top lets the seed's division run while b
// is still forming.
inline UInt128 Reciprocal(UInt128 b, std::uint64_t top) {
  assert(b.High() >> 63 == 1 && top >= b.High());
  // Step 1: a 64-bit seed r0 < 1/b from top, off by a relative (d - b 2^63) / d + 2^-64 at
  // most, 1.5 x 2^-63 for b's own top word (1/2 itself when top is all ones): floor((2^128 -
  // 1) / d) for d = top + 1, a quotient from 2^64 to 2^65, formed as 2^64 + floor((2^128 - 1
  // - 2^64 d) / d), whose dividend 2^64 ~top - 1 has a high word below d, so that one word
  // division gives it.
  std::uint64_t remainder = 0;
  const UInt128 seed =
      top == ~std::uint64_t{0}
          ? UInt128(1) << 126
          : (UInt128(1, 0) +
             DivideWithRemainder(UInt128(~top - 1, ~std::uint64_t{0}), top + 1, remainder))
                << 62;
  // Step 2: one Newton step r0 (1 + e) with e = 1 - b r0, which leaves e^2 / b below (4.5
  // units for b's own top word); truncating b r0 can make e up to 2^-126 too large (up to 2 units
  // above), the last product one unit below.
  const UInt128 shortfall = (UInt128(1) << 126) - MultiplyHigh(b, seed);  // e x 2^126
  return seed + MultiplyHigh(seed, shortfall << 2);
}

// Returns 1 / b in 1.127 as above, seeded from b's own top word.
inline UInt128 Reciprocal(UInt128 b) {
  return Reciprocal(b, b.High());
}

// Returns value / 2^fractionBits as an Approximation, error given in units of 2^-fractionBits;
// value must not be zero. The error is scaled with the shift that normalizes value.
inline Approximation ApproximationFromFixed(bool negative, UInt128 value, int fractionBits,
                                            std::uint64_t error) {
  assert(!value.IsZero() && error < (std::uint64_t{1} << 40));
  const int shift = value.CountLeadingZeros();
  assert(shift < 64);
  return {negative, 127 - shift - fractionBits, value << shift, error << shift};
}

}  // namespace torvanix::soft
