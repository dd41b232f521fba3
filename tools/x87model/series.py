"""Rigorous bounds on the transcendental values the primitives need, in fixed point.

Every function returns integers (lo, hi) with lo <= value x 2^p <= hi. The series are summed
with big integers: a lower bound floors every term, an upper bound raises every term and adds
a bound on the tail that is left off, so the true value always lies between the two.
"""
from fractions import Fraction
from functools import lru_cache


def _ceil_div(numerator, denominator):
    return -(-numerator // denominator)


def atanh_bounds(z, p):
    """atanh z = z + z^3/3 + z^5/5 + ..., for a rational z with 0 < z <= 1/3."""
    assert 0 < z <= Fraction(1, 3)
    square_num, square_den = z.numerator ** 2, z.denominator ** 2
    power_lo = (z.numerator << p) // z.denominator
    power_hi = _ceil_div(z.numerator << p, z.denominator)
    lo = hi = 0
    k = 0
    while True:
        lo += power_lo // (2 * k + 1)
        hi += _ceil_div(power_hi, 2 * k + 1)
        k += 1
        power_lo = power_lo * square_num // square_den
        power_hi = _ceil_div(power_hi * square_num, square_den)
        if power_hi <= 1:
            break
    # The terms left off sum to at most the next power / (1 - z^2) <= 9/8 of a unit.
    return lo, hi + 2


def atan_bounds(q, p):
    """atan q for a rational 0 < q <= 1, by Euler's series of positive terms:
    atan q = sum over n of (2n)!! / (2n+1)!! x r^n x q / (1 + q^2), with r = q^2 / (1 + q^2)."""
    assert 0 < q <= 1
    numerator, denominator = q.numerator, q.denominator
    sum_of_squares = numerator ** 2 + denominator ** 2
    term_lo = (numerator * denominator << p) // sum_of_squares
    term_hi = _ceil_div(numerator * denominator << p, sum_of_squares)
    lo = hi = 0
    n = 0
    while True:
        lo += term_lo
        hi += term_hi
        n += 1
        step_num, step_den = 2 * n * numerator ** 2, (2 * n + 1) * sum_of_squares
        term_lo = term_lo * step_num // step_den
        term_hi = _ceil_div(term_hi * step_num, step_den)
        if term_hi <= 1:
            break
    # Each term is at most r <= 1/2 of the one before: the rest is at most twice the next.
    return lo, hi + 2


def expm1_bounds(u_lo, u_hi, p):
    """e^u - 1 = u + u^2/2! + ..., for u known as u_lo <= u x 2^p <= u_hi, 0 < u < 0.7."""
    assert 0 < u_lo <= u_hi < (7 << p) // 10
    term_lo, term_hi = u_lo, u_hi
    lo = hi = 0
    n = 1
    while True:
        lo += term_lo
        hi += term_hi
        n += 1
        term_lo = term_lo * u_lo // (n << p)
        term_hi = _ceil_div(term_hi * u_hi, n << p)
        if term_hi <= 1:
            break
    # Each term is below half the one before it: the rest is at most twice the next.
    return lo, hi + 2


def sin_cos_bounds(t, p):
    """(sin t, cos t) bounds for a rational 0 < t <= 4, from the terms t^k / k!."""
    assert 0 < t <= 4
    term_lo = term_hi = 1 << p  # t^0 / 0!
    sine = [0, 0]
    cosine = [0, 0]
    k = 0
    while True:
        target = cosine if k % 2 == 0 else sine
        if (k // 2) % 2 == 0:
            target[0] += term_lo
            target[1] += term_hi
        else:
            target[0] -= term_hi
            target[1] -= term_lo
        k += 1
        term_lo = term_lo * t.numerator // (k * t.denominator)
        term_hi = _ceil_div(term_hi * t.numerator, k * t.denominator)
        if term_hi <= 1 and k > 2:
            break
    # The terms left off are below one unit and fall by more than half each step (for t up
    # to 4 a term drops below one unit only well past k = 2t), so each of the two sums is
    # off by less than two units beyond the bounds of the terms summed.
    return (sine[0] - 2, sine[1] + 2), (cosine[0] - 2, cosine[1] + 2)


@lru_cache(maxsize=None)
def ln2_bounds(p):
    """ln 2 = 2 atanh(1/3)."""
    lo, hi = atanh_bounds(Fraction(1, 3), p)
    return 2 * lo, 2 * hi


@lru_cache(maxsize=None)
def pi_bounds(p):
    """pi = 16 atan(1/5) - 4 atan(1/239) (Machin)."""
    fifth_lo, fifth_hi = atan_bounds(Fraction(1, 5), p)
    small_lo, small_hi = atan_bounds(Fraction(1, 239), p)
    return 16 * fifth_lo - 4 * small_hi, 16 * fifth_hi - 4 * small_lo
