"""The unit's elementary primitives and constants, each correctly rounded to the working format.

A primitive's value is bounded by the fixed-point series of series.py at 128 bits beyond the
64 of the result; when the two bounds round to different values the rounding cannot be decided
there, and the bounds are formed again at twice the extra precision. Rounding is monotonic, so
two equal roundings of the bounds are the rounding of every value between them.
"""
import math
from fractions import Fraction

from . import arithmetic as unit
from .extended import (DEFAULT_NAN, EXTENDED, NEAREST, ONE, finite, floor_log2, infinity,
                       neighbour, power_of_two, round_directed, round_to)
from .series import atan_bounds, atanh_bounds, expm1_bounds, ln2_bounds, pi_bounds, sin_cos_bounds

FIRST_EXTRA_BITS = 128
LAST_EXTRA_BITS = 1 << 14

# How often the first precision was not enough, for the check run's summary.
statistics = {"evaluations": 0, "retries": 0, "widest_extra_bits": FIRST_EXTRA_BITS}
# Units in the last place added to chosen results, keyed by the evaluation count at which
# they are made: shows which results hang on the last bit of a primitive.
nudges = {}
# When a list, each evaluation appends the name of its primitive.
trace = None


def round_bounds(bounds, fmt=EXTENDED, name="", direction=NEAREST):
    """bounds(bits) gives Fractions lo <= value <= hi good to about bits bits; returns the
    value rounded to fmt in direction (to nearest by default), raising the precision until
    the rounding is decided."""
    index = statistics["evaluations"]
    statistics["evaluations"] += 1
    if trace is not None:
        trace.append(name)
    extra = FIRST_EXTRA_BITS
    while extra <= LAST_EXTRA_BITS:
        lo, hi = bounds(fmt.precision + extra)
        assert lo <= hi
        rounded = round_directed(fmt, lo, direction=direction)[0]
        if rounded == round_directed(fmt, hi, direction=direction)[0]:
            statistics["widest_extra_bits"] = max(statistics["widest_extra_bits"], extra)
            return neighbour(fmt, rounded, nudges[index]) if index in nudges else rounded
        statistics["retries"] += 1
        extra *= 2
    raise ArithmeticError("rounding undecided at %d extra bits" % LAST_EXTRA_BITS)


def _scaled(lo, hi, p):
    return Fraction(lo, 1 << p), Fraction(hi, 1 << p)


def pi_interval(bits):
    return _scaled(*pi_bounds(bits + 4), bits + 4)


def ln2_interval(p):
    return _scaled(*ln2_bounds(p), p)


def log2_interval(x, bits):
    """Bounds on log2 x for a rational x > 0 other than a power of two."""
    exponent = floor_log2(x)
    # Near 1 the logarithm itself is small: take it whole from z = (x - 1) / (x + 1), which
    # keeps its relative precision; elsewhere the exponent carries the magnitude.
    if exponent not in (0, -1):
        x = x / power_of_two(exponent)
    else:
        exponent = 0
    z = (x - 1) / (x + 1)
    p = bits + 8 - min(0, floor_log2(abs(z)))
    atanh_lo, atanh_hi = _scaled(*atanh_bounds(abs(z), p), p)
    ln2_lo, ln2_hi = ln2_interval(bits + 8)  # a divisor: its relative precision is enough
    lo, hi = 2 * atanh_lo / ln2_hi, 2 * atanh_hi / ln2_lo
    if z < 0:
        lo, hi = -hi, -lo
    return exponent + lo, exponent + hi


def _exp2m1_positive_interval(f, bits):
    """Bounds on 2^f - 1 for a rational 0 < f <= 1, through e^(f ln 2) - 1."""
    p = bits + 8 - min(0, floor_log2(f))
    # u = f ln 2 needs ln 2 only to the relative precision of the result, however small f is.
    ln2_lo, ln2_hi = ln2_bounds(bits + 8)
    shift = p - (bits + 8)
    u_lo = (ln2_lo * f.numerator << shift) // f.denominator
    u_hi = -(-(ln2_hi * f.numerator << shift) // f.denominator)
    return _scaled(*expm1_bounds(max(u_lo, 1), u_hi, p), p)


def _atan_interval(q, bits):
    """Bounds on atan q for a rational q > 0: Euler's series to 1, pi/2 - atan(1/q) above."""
    if q <= 1:
        p = bits + 8 - min(0, floor_log2(q))
        return _scaled(*atan_bounds(q, p), p)
    p = bits + 8
    lo, hi = _scaled(*atan_bounds(1 / q, p), p)
    pi_lo, pi_hi = pi_interval(p)
    return pi_lo / 2 - hi, pi_hi / 2 - lo


def y_log2_x(y, x):
    """FYL2X: y x log2 x in one rounding; log2 0 is -inf, a negative x is invalid."""
    if unit.has_nan(y, x):
        return unit.propagate_nan(y, x)
    if x.negative and not x.is_zero():
        return DEFAULT_NAN
    if x.is_zero() or x.is_infinite():
        return unit.multiply(y, infinity(x.is_zero()))
    exponent = floor_log2(x.magnitude)
    if x.magnitude == power_of_two(exponent):  # log2 x is the integer exponent, exactly
        return unit.multiply(y, finite(exponent))
    if y.is_zero() or y.is_infinite():
        return unit.multiply(y, finite(-1 if x.magnitude < 1 else 1))

    def bounds(bits):
        lo, hi = log2_interval(x.magnitude, bits)
        ends = sorted((y.signed() * lo, y.signed() * hi))
        return ends[0], ends[1]

    return round_bounds(bounds, name="FYL2X")


def _two_to_x_minus_one_beyond_one(x):
    """2^x - 1 correctly rounded for a finite |x| > 1, where the x87 leaves the result to its
    maker: 2^n (1 + (2^f - 1)) - 1 for x = n + f, 0 <= f < 1, at least 1/2 in magnitude."""
    n = math.floor(x.signed())
    f = x.signed() - n
    if n > EXTENDED.max_exponent:
        return infinity(False)
    if n < -2 * EXTENDED.precision:
        return round_to(EXTENDED, power_of_two(-2 * EXTENDED.precision) - 1)
    if f == 0:
        return round_to(EXTENDED, power_of_two(n) - 1)

    def bounds(bits):
        lo, hi = _exp2m1_positive_interval(f, bits + max(n, 0) + 2)
        return power_of_two(n) * (1 + lo) - 1, power_of_two(n) * (1 + hi) - 1

    return round_bounds(bounds, name="F2XM1")


def two_to_x_minus_one(x):
    """F2XM1: 2^x - 1 for x from -1 to 1, the instruction's range, and correctly rounded
    beyond it too for the probes there; a zero keeps its sign."""
    if x.is_nan():
        return unit.quiet(x)
    assert not x.is_infinite()
    if x.magnitude > 1:
        return _two_to_x_minus_one_beyond_one(x)
    if x.is_zero():
        return x
    if not x.negative:
        return round_bounds(lambda bits: _exp2m1_positive_interval(x.magnitude, bits),
                            name="F2XM1")

    def bounds(bits):
        # 2^-a - 1 = -(2^a - 1) / 2^a, rising with 2^a - 1.
        lo, hi = _exp2m1_positive_interval(x.magnitude, bits)
        return -hi / (1 + hi), -lo / (1 + lo)

    return round_bounds(bounds, name="F2XM1")


def partial_tangent(t):
    """FPTAN for |t| up to 4 (the operations pass at most pi / 4; beyond it the probes
    expect tan t correctly rounded, though the unit's maker decides): the pair (1, tan t)."""
    if t.is_nan():
        return unit.quiet(t), unit.quiet(t)
    assert not t.is_infinite() and t.magnitude <= 4
    if t.is_zero():
        return ONE, t

    def bounds(bits):
        # Beyond 1 the series cancel: sin 3 is 0.14 from terms up to 4.5, so 4 more bits.
        p = bits + 12 - floor_log2(t.magnitude)
        sine, cosine = sin_cos_bounds(t.magnitude, p)
        # The quotient's ends are among those of the ends, the cosine's being of one sign.
        assert cosine[0] > 0 or cosine[1] < 0
        ends = sorted(Fraction(s, c) for s in sine for c in cosine)
        lo, hi = ends[0], ends[-1]
        return (-hi, -lo) if t.negative else (lo, hi)

    return ONE, round_bounds(bounds, name="FPTAN")


def partial_arctangent(y, x):
    """FPATAN: the angle of the point (x, y), from -pi to pi, for finite or infinite y, x."""
    if unit.has_nan(y, x):
        return unit.propagate_nan(y, x)
    # Step 1: the angle of |y| over |x| as a rational slope, or an exact multiple of pi / 4.
    if y.is_zero() or x.is_infinite() and not y.is_infinite():
        slope, quarters = Fraction(0), 0
    elif x.is_zero() or y.is_infinite() and not x.is_infinite():
        slope, quarters = None, 2
    elif y.is_infinite():
        slope, quarters = None, 1
    else:
        slope, quarters = y.magnitude / x.magnitude, 0
    # Step 2: a left half-plane x mirrors the angle to pi minus it; then the sign of y.
    left = x.negative

    def bounds(bits):
        angle_lo = angle_hi = Fraction(0)
        if slope:
            angle_lo, angle_hi = _atan_interval(slope, bits)
        pi_lo, pi_hi = pi_interval(bits + 8)
        angle_lo += quarters * pi_lo / 4
        angle_hi += quarters * pi_hi / 4
        if left:
            angle_lo, angle_hi = pi_lo - angle_hi, pi_hi - angle_lo
        return (-angle_hi, -angle_lo) if y.negative else (angle_lo, angle_hi)

    if slope == 0 and not left:
        return finite(0, y.negative)
    return round_bounds(bounds, name="FPATAN")


# FSIN and FCOS reduce their argument exactly against the x87's own 66-bit pi.
REDUCTION_PI = Fraction(0xC90FDAA22168C234C, 1 << 66)


def sine_or_cosine(x, cosine):
    """sin(x pi / p) or cos(x pi / p) for a finite non-zero x below 2^63, p = REDUCTION_PI,
    correctly rounded: what Intel's and AMD's FSIN and FCOS compute to within one unit."""
    # Step 1: u = 2 |x| / p = q + w exactly, |w| at most 1/2.
    u = 2 * x.magnitude / REDUCTION_PI
    q = math.floor(u)
    w = u - q
    if w > Fraction(1, 2):
        q, w = q + 1, w - 1
    # Step 2: the function of x pi / p is that of (q + w) pi / 2: sin, cos, -sin, -cos of
    # w pi / 2 as q mod 4 is 0 to 3 (one quarter on for the cosine).
    quadrant = (q + (1 if cosine else 0)) % 4
    take_cosine = quadrant % 2 == 1
    negative = (quadrant >= 2) ^ (x.negative and not cosine) ^ (w < 0 and not take_cosine)
    g = abs(w)

    def bounds(bits):
        # v = g pi / 2 from 0 to pi / 4, where sin rises and cos falls.
        pi_lo, pi_hi = pi_interval(bits + 8 - min(0, floor_log2(g)))
        v_lo, v_hi = g * pi_lo / 2, g * pi_hi / 2
        p = bits + 12 - floor_log2(v_lo)
        (sin_lo, _), (cos_lo, _) = sin_cos_bounds(v_lo, p)
        (_, sin_hi), (_, cos_hi) = sin_cos_bounds(v_hi, p)
        lo, hi = (Fraction(cos_hi, 1 << p), Fraction(cos_lo, 1 << p)) if take_cosine else (
            Fraction(sin_lo, 1 << p), Fraction(sin_hi, 1 << p))
        lo, hi = min(lo, hi), max(lo, hi)
        return (-hi, -lo) if negative else (lo, hi)

    return round_bounds(bounds, name="FCOS" if cosine else "FSIN")


def y_log2_x_plus_one(y, x):
    """FYL2XP1 for finite non-zero y and a finite non-zero x above -1: y log2(1 + x) in one
    rounding."""
    base = 1 + x.signed()
    exponent = floor_log2(base)
    if base == power_of_two(exponent):
        return round_to(EXTENDED, y.signed() * exponent)

    def bounds(bits):
        lo, hi = log2_interval(base, bits)
        ends = sorted((y.signed() * lo, y.signed() * hi))
        return ends[0], ends[1]

    return round_bounds(bounds, name="FYL2XP1")
