#!/usr/bin/env python3
"""Writes tests/soft/soft_hard_cases.h: arguments of the elementary primitives whose exact
results lie within about 2^-60 units in the last place of a midpoint between two Extended
values, within the fast path's error bound for each (from 2^-61 units for 2^x - 1 near 0 to
about 2^-50), so that each takes the careful path. tests/soft/soft_hard_cases_test.cc
measures each distance with MPFR.

Two constructions, both in exact integer arithmetic:
- Where the result is nearly linear in a 64-bit significand Y, Y beta with beta known to 400
  bits (2^x - 1 = x ln 2 for x near 2^-200, y log2 x for a fixed x, atan(y / x) = y / x for a
  ratio near 2^-200), the Y nearest to making Y beta a half-integer comes from the closest
  vector of a two-dimensional lattice: Lagrange's reduction, then Babai's rounding and a look
  at the neighbouring points.
- Where the result is t plus a small smooth correction (tan t and atan t for t near 2^-32),
  the correction moves by only t^2 units in the last place per unit of the significand, so
  the significand that puts it on a half comes from solving for it, then the nearest integer.
`--check` compares the committed file with a fresh run instead of writing it.
"""
import sys
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import generated_file  # noqa: E402
import soft_tables as tables  # noqa: E402  (its 400-bit ln 2, ln and helpers)

OUTPUT = generated_file.ROOT / "tests" / "soft" / "soft_hard_cases.h"
P = tables.WORK_BITS
BIAS = 16383


def distance_to_half(beta, y):
    """How far y beta (beta a P-bit fixed-point number) lies from a half-integer, a Fraction."""
    rest = (y * beta - (1 << (P - 1))) % (1 << P)
    return Fraction(min(rest, (1 << P) - rest), 1 << P)


def closest_to_half(beta, lo, hi):
    """The integer Y in [lo, hi) with Y beta (beta a P-bit fixed-point number) nearest to a
    half-integer, and that distance as a Fraction."""
    half_width = (hi - lo) // 2
    centre = lo + half_width
    weight = max(1, (1 << P) // (half_width * half_width))
    dot = lambda a, b: a[0] * b[0] + a[1] * b[1]
    u, v = [weight, beta % (1 << P)], [0, 1 << P]
    while True:  # Lagrange's reduction in the weighted norm
        if dot(v, v) < dot(u, u):
            u, v = v, u
        mu = round(Fraction(dot(u, v), dot(u, u)))
        if mu == 0:
            break
        v = [v[0] - mu * u[0], v[1] - mu * u[1]]
    target = [centre * weight, 1 << (P - 1)]
    det = u[0] * v[1] - u[1] * v[0]
    a = round(Fraction(target[0] * v[1] - target[1] * v[0], det))
    b = round(Fraction(u[0] * target[1] - u[1] * target[0], det))
    best = None
    for da in range(-4, 5):
        for db in range(-4, 5):
            y = ((a + da) * u[0] + (b + db) * v[0]) // weight
            if not lo <= y < hi:
                continue
            distance = distance_to_half(beta, y)
            if best is None or distance < best[1]:
                best = (y, distance)
    assert best is not None and best[1] < Fraction(1, 1 << 56), best
    return best[0]


def scaled_into_one_two(value):
    """value (P-bit fixed point, positive) as beta in [1, 2) and the power of two taken out."""
    shift = 0
    while value >= 2 << P:
        value >>= 1
        shift += 1
    while value < 1 << P:
        value <<= 1
        shift -= 1
    return value, shift


def extended(negative, exponent, significand):
    """The (significand, sign and biased exponent) pair of significand x 2^(exponent - 63)."""
    assert 1 << 63 <= significand < 1 << 64
    return significand, (0x8000 if negative else 0) | (exponent + BIAS)


def log2_of(significand, exponent):
    """log2(significand x 2^(exponent - 63)) in P-bit fixed point, for a normalized one."""
    m = Fraction(significand, 1 << 63)
    return (exponent << P) + tables.div(tables.ln(tables.fixed(m)), tables.LN2)


def two_to_x_cases():
    """x = +-Y 2^-263: 2^x - 1 = x ln 2 (1 + 2^-201...), in units of 2^-263 for Y ln 2 >= 2^63.
    The fast path's bound there is a few units of 2^-127, about 2^-62 units in the last place,
    which few Y come within: the two closest of all (from windows of 2^56), each with both
    signs, whose results differ in magnitude by 2^-137 units in the last place."""
    lowest = -(-(1 << (63 + P)) // tables.LN2)
    window = 1 << 56
    found = [closest_to_half(tables.LN2, lo, min(lo + window, 1 << 64))
             for lo in range(lowest, 1 << 64, window)]
    closest = sorted(found, key=lambda y: distance_to_half(tables.LN2, y))[:2]
    cases = [extended(negative, -200, y) for y in closest for negative in (False, True)]
    # A denormal x = Y 2^-16445: the result Y ln 2 in units of the smallest denormal.
    y = closest_to_half(tables.LN2, 1 << 62, 1 << 63)
    cases.append((y, 0))
    return cases


def log2_cases():
    """y log2 x for a few fixed x (3, 10, 0.7, 1 + 2^-20, 1 - 2^-30, 2^1000 x 1.3)."""
    xs = [(3 << 62, 1), (10 << 60, 3), (0xB333333333333333, -1), ((1 << 63) + (1 << 43), 0),
          ((1 << 64) - (1 << 34), -1), (0xA666666666666666, 1000)]
    cases = []
    for significand, exponent in xs:
        log = log2_of(significand, exponent)
        beta, shift = scaled_into_one_two(abs(log))
        hi = -(-(1 << (64 + P)) // beta)  # Y beta below 2^64
        y = closest_to_half(beta, 1 << 63, min(hi, 1 << 64))
        cases.append((extended(False, 0, y), extended(False, exponent, significand)))
    return cases


def arctangent_ratio_cases():
    """atan(Y 2^-200 / X) for a fixed odd X: Y / X in units of 2^-64 for Y below X."""
    cases = []
    for x in [0xC90FDAA22168C235, 0xE0000000000000B1, 0xFFFFFFFFFFFFFFC5]:
        beta = (1 << (64 + P)) // x  # 2^64 / X, truncated far below what Y can see
        y = closest_to_half(beta, 1 << 63, x)
        cases.append((extended(False, -200, y), extended(False, 0, x)))
    return cases


def smooth_cases(correction, exponent):
    """Significands T with t = T 2^(exponent - 63) and correction(t) / ulp(t) on a half."""
    ulp = Fraction(1, 1 << (63 - exponent))
    offset = lambda t_bits: correction(t_bits * ulp) / ulp
    low, high = offset(1 << 63), offset((1 << 64) - 1)
    found = []
    for k in range(int(min(low, high)), int(max(low, high)) + 1):
        goal = Fraction(2 * k + 1, 2)
        if not min(low, high) < goal < max(low, high):
            continue
        lo, hi = 1 << 63, (1 << 64) - 1  # bisection: offset is monotonic in T
        while hi - lo > 1:
            mid = (lo + hi) // 2
            if (offset(mid) < goal) == (low < high):
                lo = mid
            else:
                hi = mid
        best = min((lo, hi), key=lambda t: abs(abs(offset(t)) - goal))
        found.append(best)
    return found


def tan_correction(t):
    return t**3 / 3 + 2 * t**5 / 15 + 17 * t**7 / 315 + 62 * t**9 / 2835


def atan_correction(t):
    return -(t**3 / 3 - t**5 / 5 + t**7 / 7 - t**9 / 9)


def tangent_cases():
    return [extended(False, e, t) for e in (-32, -31) for t in smooth_cases(tan_correction, e)]


def arctangent_cases():
    one = extended(False, 0, 1 << 63)
    cases = [(extended(False, e, t), one) for e in (-32, -31)
             for t in smooth_cases(atan_correction, e)]
    return cases + arctangent_ratio_cases()


def bits(pair):
    return "{0x%016X, 0x%04X}" % pair


def generate():
    rows = ["// Generated by tools/soft_hard_cases.py; do not edit. Arguments whose results lie",
            "// within about 2^-60 units in the last place of a midpoint (see the generator).",
            "#pragma once", "", '#include "base/ieee.h"', "",
            "namespace torvanix::soft_testing {", "", "struct HardPair {",
            "  ExtendedBits first, second;", "};", "", "// clang-format off"]
    rows.append("inline constexpr ExtendedBits kTwoToXHardCases[] = {")
    rows += [f"    {bits(c)}," for c in two_to_x_cases()]
    rows += ["};", "// y, then x.", "inline constexpr HardPair kYLog2XHardCases[] = {"]
    rows += [f"    {{{bits(y)}, {bits(x)}}}," for y, x in log2_cases()]
    rows += ["};", "inline constexpr ExtendedBits kTangentHardCases[] = {"]
    rows += [f"    {bits(c)}," for c in tangent_cases()]
    rows += ["};", "// y, then x.", "inline constexpr HardPair kArctangentHardCases[] = {"]
    rows += [f"    {{{bits(y)}, {bits(x)}}}," for y, x in arctangent_cases()]
    rows += ["};", "// clang-format on", "", "}  // namespace torvanix::soft_testing", ""]
    return "\n".join(rows)


def main():
    text = generate()
    if "--check" in sys.argv[1:]:
        if not generated_file.matches(OUTPUT, text, "soft_hard_cases.py"):
            sys.exit(f"{OUTPUT.name} differs from what tools/soft_hard_cases.py writes")
        return
    generated_file.write(OUTPUT, text)


if __name__ == "__main__":
    main()
