#!/usr/bin/env python3
"""Writes src/soft/soft_tables_*.cc: the fixed-point tables of the software unit's elementary
primitives, each 128-bit entry the nearest integer to its value times its scale (and the
logarithm's inverses rounded integers of their own).

Everything is computed with Python's integers at WORK_BITS bits, far more than the 128 bits
kept, so the rounding to the nearest integer is decided (no entry lies within 2^-200 of a
half). `--check` compares the committed files with a fresh run instead of writing them.
"""
import sys
from fractions import Fraction
from math import isqrt

import generated_file

WORK_BITS = 400
ONE = 1 << WORK_BITS
OUTPUT_DIR = generated_file.ROOT / "src" / "soft"


def mul(a, b):
    return (a * b) >> WORK_BITS


def div(a, b):
    return (a << WORK_BITS) // b


def fixed(q):
    """The work-precision fixed-point form of a rational."""
    q = Fraction(q)
    return (q.numerator << WORK_BITS) // q.denominator


def atanh_inverse(n):
    """atanh(1/n) for an integer n > 1, by its series."""
    total, power, k = 0, ONE // n, 0
    while power:
        total += power // (2 * k + 1)
        power //= n * n
        k += 1
    return total


LN2 = 2 * atanh_inverse(3)


def arctan_inverse(n):
    """atan(1/n) for an integer n > 1, by its alternating series."""
    total, power, k = 0, ONE // n, 0
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power //= n * n
        k += 1
    return total


PI = 4 * (4 * arctan_inverse(5) - arctan_inverse(239))  # Machin's formula


def exp(z):
    """e^z for a work-precision z with |z| < 1, by Taylor's series."""
    total, term, k = ONE, ONE, 1
    while term:
        term = (term * z >> WORK_BITS) // k
        total += term
        k += 1
    return total


def ln(x):
    """ln x for a work-precision x in [1/2, 2], as 2 atanh((x - 1) / (x + 1))."""
    s = div(x - ONE, x + ONE)
    s2, total, power, k = mul(s, s), 0, s, 0
    while power:
        total += power // (2 * k + 1)
        power = mul(power, s2)
        k += 1
    return 2 * total


def arctan(x):
    """atan x for a work-precision x in [0, 1]: three halvings atan x = 2 atan(x / (1 +
    sqrt(1 + x^2))), then the alternating series."""
    for _ in range(3):
        x = div(x, ONE + isqrt(ONE * ONE + x * x))
    x2, total, power, k = mul(x, x), 0, x, 0
    while power:
        term = power // (2 * k + 1)
        total += -term if k % 2 else term
        power = mul(power, x2)
        k += 1
    return 8 * total


def tan(x):
    """tan x for a work-precision x in [0, 1], as sin x / cos x by their series."""
    sine, cosine, term, k = 0, 0, ONE, 0
    while term:
        if k % 2:
            sine += term if k % 4 == 1 else -term
        else:
            cosine += term if k % 4 == 0 else -term
        k += 1
        term = (term * x >> WORK_BITS) // k
    return div(sine, cosine)


def bernoulli(count):
    """B_0 .. B_{count-1} as fractions, by the recurrence sum C(n+1, k) B_k = 0."""
    b = [Fraction(1)]
    for n in range(1, count):
        acc, binom = Fraction(0), 1
        for k in range(n):
            acc += binom * b[k]
            binom = binom * (n + 1 - k) // (k + 1)
        b.append(-acc / (n + 1))
    return b


def tan_series(count):
    """The coefficients of tan(x) / x in powers of x^2: (-1)^(n-1) 2^2n (2^2n - 1) B_2n / (2n)!."""
    b = bernoulli(2 * count + 2)
    coefficients, factorial = [], 1
    for n in range(1, count + 1):
        factorial *= (2 * n - 1) * (2 * n)
        sign = 1 if n % 2 else -1
        coefficients.append(sign * Fraction(4**n * (4**n - 1)) * b[2 * n] / factorial)
    return coefficients


def scaled(value, scale_bits):
    """The nearest integer to a work-precision value times 2^scale_bits."""
    shift = WORK_BITS - scale_bits
    rounded = (value + (1 << (shift - 1))) >> shift
    # The dropped part must be far from a half, or the rounding could be wrong.
    half = 1 << (shift - 1)
    assert abs(abs(value - (rounded << shift)) - half) > 1 << (shift - 200)
    return rounded


def literal(value):
    assert 0 <= value < 1 << 128
    return "{0x%016X, 0x%016X}" % (value >> 64, value & ((1 << 64) - 1))


def rows_of(items, per_row):
    return "".join("    " + " ".join(items[i:i + per_row]) + "\n"
                   for i in range(0, len(items), per_row))


def table(name, scale_bits, values, comment):
    items = [literal(scaled(v, scale_bits)) + "," for v in values]
    return f"// {comment}\nconst UInt128 {name}[{len(values)}] = {{\n{rows_of(items, 2)}}};"


def log_inverses():
    """round(2^17 / i) for i = 256..512: 2^9 times an inverse c of m near i / 256, checked to
    leave |m c - 1| below 2^-8 for every m from 1 to 2 that rounds to i, so that m c - 1 fits
    one word beside the 72 fraction bits of m c."""
    inverses = []
    for i in range(256, 513):
        k = round(Fraction(1 << 17, i))
        low, high = max(Fraction(2 * i - 1, 512), 1), min(Fraction(2 * i + 1, 512), 2)
        assert abs(low * k / 512 - 1) < Fraction(1, 256)  # m reaches low, never high
        assert abs(high * k / 512 - 1) <= Fraction(1, 256)
        inverses.append(k)
    return inverses


def two_to_x_tables():
    return [
        table("kTwoToSixtyFourths", 127, [exp(fixed(Fraction(j, 64)) * LN2 >> WORK_BITS)
                                          for j in range(64)],
              "2^(j/64) for j = 0..63, times 2^127."),
        table("kTwoToFourThousandNinetySixths", 127,
              [exp(fixed(Fraction(j, 4096)) * LN2 >> WORK_BITS) for j in range(64)],
              "2^(j/4096) for j = 0..63, times 2^127."),
        table("kTwoToXSeries", 127, [LN2 ** (k + 1) // ONE ** k // factorial(k + 1)
                                     for k in range(12)],
              "(2^r - 1) / r = sum of a_k r^k: a_k = (ln 2)^(k+1) / (k+1)!, times 2^127."),
    ]


def log2_tables():
    inverses = [f"{n}," for n in log_inverses()]
    return [
        "// round(2^17 / i) for i = 256..512: 2^9 times an approximate inverse of i / 256.\n"
        f"const std::uint16_t kLogInverses[257] = {{\n{rows_of(inverses, 12)}}};",
        table("kLogOffsets", 127, [div(ln(fixed(Fraction(1 << 9, n))), LN2)
                                   for n in log_inverses()],
              "log2(2^9 / kLogInverses[i]), times 2^127."),
        table("kLog2Series", 127, [div(ONE, LN2) // (k + 1) for k in range(14)],
              "log2(1 + u) / u = sum of b_k (-u)^k: b_k = 1 / ((k+1) ln 2), times 2^127."),
    ]


def arctangent_tables():
    return [
        table("kArctangents", 128, [arctan(fixed(Fraction(j, 128))) for j in range(129)],
              "atan(j/128) for j = 0..128, times 2^128."),
        table("kArctangentSeries", 127, [ONE // (2 * k + 1) for k in range(8)],
              "atan(d) / d = sum of g_k (-d^2)^k: g_k = 1 / (2k+1), times 2^127."),
        table("kPiMultiples", 126, [PI // 4, PI // 2, 3 * PI // 4, PI],
              "pi/4, pi/2, 3pi/4 and pi, times 2^126."),
    ]


def tangent_tables():
    return [
        table("kTangents", 128, [tan(fixed(Fraction(j, 128))) for j in range(101)],
              "tan(j/128) for j = 0..100, times 2^128."),
        table("kTangentSeries", 127, [fixed(c) for c in tan_series(9)],
              "tan(d) / d = sum of h_k d^2k (from the Bernoulli numbers), times 2^127."),
    ]


FILES = {
    "soft_tables_two_to_x.cc": two_to_x_tables,
    "soft_tables_log2.cc": log2_tables,
    "soft_tables_arctangent.cc": arctangent_tables,
    "soft_tables_tangent.cc": tangent_tables,
}


def generate(make_tables):
    header = (
        "// Generated by tools/soft_tables.py; do not edit: change the generator and run it.\n"
        "// The soft_tables_generated test checks this file against it, and\n"
        "// tests/soft/soft_tables_test.cc recomputes every entry another way.\n"
        "#include \"soft/soft_tables.h\"\n\nnamespace torvanix::soft {\n\n// clang-format off\n")
    return (header + "\n\n".join(make_tables()) +
            "\n// clang-format on\n\n}  // namespace torvanix::soft\n")


def factorial(n):
    result = 1
    for k in range(2, n + 1):
        result *= k
    return result


def main():
    stale = []
    for name, make_tables in FILES.items():
        path, text = OUTPUT_DIR / name, generate(make_tables)
        if "--check" in sys.argv[1:]:
            if not generated_file.matches(path, text, "soft_tables.py"):
                stale.append(name)
        else:
            generated_file.write(path, text)
    if stale:
        sys.exit("differ from what tools/soft_tables.py writes: " + ", ".join(stale))


if __name__ == "__main__":
    main()
