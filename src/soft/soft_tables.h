// The fixed-point tables of the four elementary primitives. tools/soft_tables.py writes them
// (src/soft/soft_tables_*.cc) with integer arithmetic at 400 bits: each UInt128 entry is the
// nearest integer to its value times the scale named beside it, and kLogInverses holds
// rounded integers of its own. The test soft_tables_generated runs the generator with
// --check, and tests/soft/soft_tables_test.cc recomputes every entry another way: the
// transcendental ones with MPFR, the tangent's series in exact rationals.
#pragma once

#include <cstdint>

#include "base/wide_integer.h"

namespace torvanix::soft {

// 2 to the x: 2^(j/64) and 2^(j/4096) for j = 0..63 times 2^127, and the Taylor coefficients
// of (2^r - 1) / r, (ln 2)^(k+1) / (k+1)! times 2^127.
extern const UInt128 kTwoToSixtyFourths[64];
extern const UInt128 kTwoToFourThousandNinetySixths[64];
extern const UInt128 kTwoToXSeries[12];

// log2: for i = round(256 m) with m in [1, 2), kLogInverses[i - 256] = round(2^17 / i) is
// 2^9 times an inverse of m to 9 bits, which leaves |m c - 1| below 2^-8 (the generator checks
// it), and kLogOffsets[i - 256] = log2(2^9 / that) times 2^127; the series of
// log2(1 + u) / u has coefficients 1 / ((k+1) ln 2) times 2^127.
extern const std::uint16_t kLogInverses[257];
extern const UInt128 kLogOffsets[257];
extern const UInt128 kLog2Series[14];

// atan: atan(j/128) for j = 0..128 times 2^128; the series of atan(d) / d in -d^2 has the
// coefficients 1 / (2k+1) times 2^127; pi/4, pi/2, 3pi/4 and pi times 2^126.
extern const UInt128 kArctangents[129];
extern const UInt128 kArctangentSeries[8];
extern const UInt128 kPiMultiples[4];

// tan: tan(j/128) for j = 0..100 times 2^128; the series of tan(d) / d in d^2 times 2^127.
extern const UInt128 kTangents[101];
extern const UInt128 kTangentSeries[9];

}  // namespace torvanix::soft
