"""The unit's exact one-step instructions on working-format values, exceptions masked.

Each result is the exact result rounded to the working format (nearest, ties to even); the
masked invalid operation gives the default NaN, a division by zero an infinity.
"""
from dataclasses import replace
from fractions import Fraction
from math import isqrt

from .extended import (DEFAULT_NAN, EXTENDED, FINITE, QUIET_BIT, finite, floor_log2,
                       infinity, nan, power_of_two, round_to)

# Beyond this many binary places a scale over- or underflows whatever its operand.
SCALE_LIMIT = 1 << 15


def quiet(value):
    """A value as a load into the unit leaves it: a NaN gets its quiet bit set."""
    return nan(value.negative, value.significand | QUIET_BIT) if value.is_nan() else value


def propagate_nan(a, b=None):
    """The NaN result of an operation with a NaN operand, made quiet: a quiet NaN before a
    signalling one, then the larger significand, then (what the unit here does with two equal
    significands) the one with its sign clear."""
    nans = [v for v in (a, b) if v is not None and v.is_nan()]
    assert nans
    return quiet(max(nans, key=lambda v: (bool(v.significand & QUIET_BIT),
                                          v.significand | QUIET_BIT, not v.negative)))


def has_nan(*values):
    return any(v.is_nan() for v in values)


def change_sign(value):
    """The value with its sign flipped, nothing else: an unsupported encoding stays one."""
    return replace(value, negative=not value.negative)


def absolute(value):
    return replace(value, negative=False)


def _rounded(value):
    return round_to(EXTENDED, value)


def add(a, b):
    """a + b; infinities combine affinely, an exact zero sum is +0 unless both zeros are -0."""
    if has_nan(a, b):
        return propagate_nan(a, b)
    if a.is_infinite() and b.is_infinite():
        return a if a.negative == b.negative else DEFAULT_NAN
    if a.is_infinite() or b.is_infinite():
        return a if a.is_infinite() else b
    exact = a.signed() + b.signed()
    if exact == 0:
        return finite(0, a.negative and b.negative)
    return _rounded(exact)


def subtract(a, b):
    """a - b."""
    if has_nan(a, b):
        return propagate_nan(a, b)
    return add(a, change_sign(b))


def multiply(a, b):
    """a x b; 0 x inf is invalid."""
    if has_nan(a, b):
        return propagate_nan(a, b)
    negative = a.negative != b.negative
    if a.is_infinite() or b.is_infinite():
        return DEFAULT_NAN if a.is_zero() or b.is_zero() else infinity(negative)
    return round_to(EXTENDED, a.magnitude * b.magnitude, negative)


def divide(a, b):
    """a / b; 0 / 0 and inf / inf are invalid, a non-zero / 0 is an infinity."""
    if has_nan(a, b):
        return propagate_nan(a, b)
    negative = a.negative != b.negative
    if a.is_infinite():
        return DEFAULT_NAN if b.is_infinite() else infinity(negative)
    if b.is_infinite():
        return finite(0, negative)
    if b.is_zero():
        return DEFAULT_NAN if a.is_zero() else infinity(negative)
    return round_to(EXTENDED, a.magnitude / b.magnitude, negative)


def square_root(x):
    """The square root; -0 is -0 and anything else below zero invalid."""
    if x.is_nan():
        return quiet(x)
    if x.is_zero():
        return x
    if x.negative:
        return DEFAULT_NAN
    if x.is_infinite():
        return x
    # Step 1: x = whole x 2^(2 half) with whole an integer of at least 130 bits.
    half = (floor_log2(x.magnitude) - 130) // 2
    whole = x.magnitude / power_of_two(2 * half)
    assert whole.denominator == 1
    whole = whole.numerator
    # Step 2: the integer root; an inexact root lies strictly between root and root + 1, an
    # interval with no rounding boundary of a 64-bit significand in it, so root + 1/2 stands
    # for it.
    root = isqrt(whole)
    exact = root if root * root == whole else root + Fraction(1, 2)
    return _rounded(exact * power_of_two(half))


def round_to_integer(x):
    """x rounded to an integer, ties to even; the sign of a zero result stays."""
    if x.is_nan():
        return quiet(x)
    if x.kind != FINITE:
        return x
    whole, remainder = divmod(x.magnitude.numerator, x.magnitude.denominator)
    twice = 2 * remainder
    if twice > x.magnitude.denominator or (twice == x.magnitude.denominator and whole & 1):
        whole += 1
    return finite(whole, x.negative)


def scale(x, n):
    """x times 2 to the power n truncated towards zero; inf x 2^-inf and 0 x 2^inf invalid."""
    if has_nan(x, n):
        return propagate_nan(x, n)
    if n.is_infinite():
        # Scaling up by inf leaves only a zero without a result, scaling down only an inf.
        if (x.is_zero() and not n.negative) or (x.is_infinite() and n.negative):
            return DEFAULT_NAN
        return finite(0, x.negative) if n.negative else infinity(x.negative)
    if x.is_infinite() or x.is_zero():
        return x
    shift = int(n.magnitude) * (-1 if n.negative else 1)
    shift = max(-SCALE_LIMIT, min(SCALE_LIMIT, shift))
    return round_to(EXTENDED, x.magnitude * power_of_two(shift), x.negative)


def remainder(a, divisor):
    """a minus divisor times the quotient truncated towards zero: exact, the sign of a."""
    if has_nan(a, divisor):
        return propagate_nan(a, divisor)
    assert a.kind == FINITE and divisor.kind == FINITE and not divisor.is_zero()
    quotient = int(a.magnitude / divisor.magnitude)
    return finite(a.magnitude - quotient * divisor.magnitude, a.negative)


def _ordered_key(value):
    """A key that orders -inf, the finite values and +inf."""
    if value.is_infinite():
        return (1 if not value.negative else -1, 0)
    return (0, value.signed())


def is_above(a, b):
    """True when a is greater than b; nothing is above or below a NaN."""
    return not has_nan(a, b) and _ordered_key(a) > _ordered_key(b)


def is_equal(a, b):
    """True when a equals b (+0 equals -0); a NaN equals nothing."""
    return not has_nan(a, b) and _ordered_key(a) == _ordered_key(b)


def is_negative(x):
    """True when x lies below zero; -0 and NaNs are not below."""
    return is_above(finite(0), x)
