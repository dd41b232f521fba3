"""The x87's instructions on working-format Values under a control word, with the status
bits each raises with its exceptions masked, in exact rational arithmetic.

Every function returns its results and an int of status bits (x87model/status.py): the
exception flags, C1 as the round-up indicator (set when the magnitude was rounded up), and
the condition codes the instruction sets. The rules follow the manuals and, where they leave
room, what an AMD EPYC gives:
- an unsupported encoding raises IE and gives the indefinite, even beside a NaN; a signalling
  NaN raises IE and comes out quiet; a quiet NaN raises nothing;
- an invalid operation raises IE and gives the indefinite; a denormal operand raises DE
  unless a NaN or an invalid operation came first;
- a result is tiny when, rounded to the precision with no lower limit on the exponent, it
  lies below the normal range (the x87 looks after rounding); masked, UE is raised for a
  tiny result that is inexact.
"""
from fractions import Fraction
from math import isqrt

from . import arithmetic as exact
from .extended import (DEFAULT_NAN, DOWN, EXTENDED, FINITE, TOWARD_ZERO, finite, floor_log2,
                       infinity, overflows, power_of_two, round_directed, round_integer)
from .status import C0, C1, C2, C3, DE, IE, OE, PE, UE, ZE, precision_bits, rounding


def operand_check(*values):
    """(result, status) for operands that decide the result before any arithmetic: an
    unsupported encoding (IE, the indefinite) or a NaN (IE when signalling); else None."""
    if any(v.is_unsupported() for v in values):
        return DEFAULT_NAN, IE
    if any(v.is_nan() for v in values):
        status = IE if any(v.is_signalling() for v in values) else 0
        return exact.propagate_nan(*values), status
    return None


def denormal_status(*values):
    """DE when any operand is a denormal (or a pseudo-denormal)."""
    return DE if any(v.denormal for v in values) else 0


def round_status(fmt, value, direction, precision=None):
    """(Value, status): a non-zero rational rounded to fmt in direction at precision bits,
    with PE, C1, OE and UE as the masked x87 raises them."""
    rounded, inexact, tiny = round_directed(fmt, value, direction=direction, precision=precision)
    status = 0
    if overflows(fmt, value, direction, precision):
        status |= OE | PE
        return rounded, status | (C1 if rounded.is_infinite() else 0)
    if inexact:
        status |= PE
        if rounded.magnitude > abs(Fraction(value)):
            status |= C1
        if tiny:
            status |= UE
    return rounded, status


def _arithmetic_result(value, control, precision):
    """(Value, status) of an exact non-zero sum, product or quotient under control."""
    return round_status(EXTENDED, value, rounding(control), precision)


def _zero_sum(control):
    """The sign of an exact zero sum of operands of different signs: -0 only rounding down."""
    return finite(0, rounding(control) == DOWN)


def add(a, b, control):
    """FADD under control."""
    checked = operand_check(a, b)
    if checked:
        return checked
    if a.is_infinite() and b.is_infinite() and a.negative != b.negative:
        return DEFAULT_NAN, IE
    status = denormal_status(a, b)
    if a.is_infinite() or b.is_infinite():
        return (a if a.is_infinite() else b), status
    total = a.signed() + b.signed()
    if total == 0:
        if a.is_zero() and b.is_zero() and a.negative == b.negative:
            return a, status
        return _zero_sum(control), status
    value, rounded = _arithmetic_result(total, control, precision_bits(control))
    return value, status | rounded


def subtract(a, b, control):
    """FSUB under control: a - b."""
    checked = operand_check(a, b)
    if checked:
        return checked
    value, status = add(a, exact.change_sign(b), control)
    return value, status | (denormal_status(a, b) if status & IE == 0 else 0)


def multiply(a, b, control):
    """FMUL under control."""
    checked = operand_check(a, b)
    if checked:
        return checked
    if (a.is_infinite() and b.is_zero()) or (a.is_zero() and b.is_infinite()):
        return DEFAULT_NAN, IE
    status = denormal_status(a, b)
    negative = a.negative != b.negative
    if a.is_infinite() or b.is_infinite():
        return infinity(negative), status
    if a.is_zero() or b.is_zero():
        return finite(0, negative), status
    value, rounded = _arithmetic_result(a.signed() * b.signed(), control, precision_bits(control))
    return value, status | rounded


def divide(a, b, control):
    """FDIV under control: a / b; ZE for a finite non-zero a over a zero."""
    checked = operand_check(a, b)
    if checked:
        return checked
    if (a.is_infinite() and b.is_infinite()) or (a.is_zero() and b.is_zero()):
        return DEFAULT_NAN, IE
    negative = a.negative != b.negative
    if b.is_zero() and not a.is_infinite():
        return infinity(negative), ZE  # found before a denormal dividend
    status = denormal_status(a, b)
    if a.is_infinite():
        return infinity(negative), status
    if a.is_zero() or b.is_infinite():
        return finite(0, negative), status
    value, rounded = _arithmetic_result(a.signed() / b.signed(), control, precision_bits(control))
    return value, status | rounded


def square_root(x, control):
    """FSQRT under control; -0 is -0, anything else below zero invalid."""
    checked = operand_check(x)
    if checked:
        return checked
    if x.is_zero():
        return x, 0
    if x.negative:
        return DEFAULT_NAN, IE
    if x.is_infinite():
        return x, 0
    status = denormal_status(x)
    bits = precision_bits(control)
    # The root's rounding is decided by an interval 2^-200 wide around it, inside which no
    # rounding boundary of any precision falls unless the root is exact.
    root = exact.square_root(x)
    if root.magnitude * root.magnitude == x.magnitude:
        value, rounded = round_status(EXTENDED, root.magnitude, rounding(control), bits)
        return value, status | rounded
    scale = power_of_two(200 - floor_log2(x.magnitude) // 2)
    whole = isqrt(int(x.magnitude * scale * scale))
    approximation = (Fraction(whole) + Fraction(1, 2)) / scale
    value, rounded = round_status(EXTENDED, approximation, rounding(control), bits)
    return value, status | rounded


def round_to_integer(x, control):
    """FRNDINT by the rounding control (the precision control does not apply)."""
    checked = operand_check(x)
    if checked:
        return checked
    if x.kind != FINITE:
        return x, 0
    status = denormal_status(x)
    whole, inexact = round_integer(x.magnitude, x.negative, rounding(control))
    if inexact:
        status |= PE | (C1 if whole > x.magnitude else 0)
    return finite(whole, x.negative), status


def scale(x, n, control):
    """FSCALE: x times 2 to n truncated, rounded by the rounding control at 64 bits."""
    checked = operand_check(x, n)
    if checked:
        return checked
    if n.is_infinite():
        if (x.is_zero() and not n.negative) or (x.is_infinite() and n.negative):
            return DEFAULT_NAN, IE
        status = denormal_status(x, n)
        if x.is_zero() or x.is_infinite():
            return x, status
        return (finite(0, x.negative) if n.negative else infinity(x.negative)), status
    status = denormal_status(x, n)
    if x.is_infinite() or x.is_zero():
        return x, status
    shift = int(n.magnitude) * (-1 if n.negative else 1)
    shift = max(-exact.SCALE_LIMIT, min(exact.SCALE_LIMIT, shift))
    value, rounded = round_status(EXTENDED, x.signed() * power_of_two(shift), rounding(control))
    return value, status | rounded


# Below this exponent gap one FPREM step finishes the remainder.
COMPLETE_GAP = 64


def remainder(a, divisor, nearest):
    """FPREM (nearest False) and FPREM1, one step: (Value, status). C2 while partial (a step
    of N = 32 + D mod 32 quotient bits for exponents D apart, truncating in both); complete,
    the quotient's bits 2, 1 and 0 in C0, C3 and C1."""
    checked = operand_check(a, divisor)
    if checked:
        return checked
    if a.is_infinite() or divisor.is_zero():
        return DEFAULT_NAN, IE
    status = denormal_status(a, divisor)
    if divisor.is_infinite() or a.is_zero():
        return a, status
    gap = floor_log2(a.magnitude) - floor_log2(divisor.magnitude)
    if gap >= COMPLETE_GAP:
        step = divisor.magnitude * power_of_two(gap - (32 + gap % 32))
        quotient = int(a.magnitude / step)
        return finite(a.magnitude - quotient * step, a.negative), status | C2
    quotient, rest = divmod(a.magnitude, divisor.magnitude)
    quotient = int(quotient)
    negative = a.negative
    if nearest and (2 * rest > divisor.magnitude or
                    (2 * rest == divisor.magnitude and quotient & 1)):
        quotient += 1
        rest = divisor.magnitude - rest
        negative = not negative
    if rest == 0:
        negative = a.negative
    codes = (C0 if quotient & 4 else 0) | (C3 if quotient & 2 else 0) | (C1 if quotient & 1 else 0)
    return finite(rest, negative), status | codes


def extract(x):
    """FXTRACT: ((significand, exponent), status), the significand in [1, 2) with x's sign."""
    checked = operand_check(x)
    if checked:
        return (checked[0], checked[0]), checked[1]
    if x.is_infinite():
        return (x, infinity(False)), 0
    if x.is_zero():
        return (x, infinity(True)), ZE
    exponent = floor_log2(x.magnitude)
    significand = finite(x.magnitude / power_of_two(exponent), x.negative)
    return (significand, finite(exponent)), denormal_status(x)


def compare(a, b, quiet):
    """FCOM (quiet False: any NaN raises IE) or FUCOM (only a signalling one): (order, status)
    with order "below", "equal", "above" or "unordered"."""
    if any(v.is_unsupported() or v.is_nan() for v in (a, b)):
        loud = any(v.is_unsupported() or v.is_signalling() for v in (a, b))
        return "unordered", IE if loud or not quiet else 0
    status = denormal_status(a, b)
    if exact.is_equal(a, b):
        return "equal", status
    return ("above" if exact.is_above(a, b) else "below"), status


CODES = {"below": C0, "equal": C3, "above": 0, "unordered": C0 | C2 | C3}


def examine(bits):
    """FXAM's C3 C2 C0 and C1 for a register holding the 80-bit pattern bits."""
    sign = C1 if bits >> 79 else 0
    biased = bits >> 64 & 0x7FFF
    significand = bits & (1 << 64) - 1
    integer = significand >> 63
    if biased == 0:
        return sign | (C3 if significand == 0 else C3 | C2)
    if not integer:
        return sign  # unsupported
    if biased == 0x7FFF:
        return sign | (C2 | C0 if significand == 1 << 63 else C0)
    return sign | C2


def round_to_format(fmt, x, control):
    """FSTP m32 or m64: (Value, status), rounded by the rounding control to fmt."""
    if x.is_unsupported():
        return DEFAULT_NAN, IE
    if x.is_nan():
        return exact.quiet(x), IE if x.is_signalling() else 0
    if x.kind != FINITE or x.is_zero():
        return x, 0
    return round_status(fmt, x.signed(), rounding(control))


def load_narrow(value):
    """FLD m32 or m64: (Value, status): IE for a signalling NaN, DE for a subnormal."""
    if value.is_nan():
        return exact.quiet(value), IE if value.is_signalling() else 0
    return value, denormal_status(value)


INTEGER_INDEFINITE = {16: 0x8000, 32: 0x80000000, 64: 0x8000000000000000}


def store_integer(x, width, control, truncating):
    """FIST and FISTP (FISTTP when truncating): (pattern, status)."""
    if x.kind != FINITE:
        return INTEGER_INDEFINITE[width], IE
    direction = TOWARD_ZERO if truncating else rounding(control)
    whole, inexact = round_integer(x.magnitude, x.negative, direction)
    limit = 1 << (width - 1)
    if whole > (limit if x.negative else limit - 1):
        return INTEGER_INDEFINITE[width], IE
    status = (PE | (C1 if whole > x.magnitude else 0)) if inexact else 0
    pattern = (-whole if x.negative else whole) & ((1 << width) - 1)
    return pattern, status


PACKED_INDEFINITE = 0xFFFFC000000000000000


def load_packed(bits):
    """FBLD: the 18 digits and the sign of a packed decimal, exactly."""
    value = 0
    for digit in range(17, -1, -1):
        value = value * 10 + (bits >> (4 * digit) & 0xF)
    return finite(value, bool(bits >> 79))


def store_packed(x, control):
    """FBSTP: (pattern, status), rounded by the rounding control; -0 keeps its sign byte."""
    if x.kind != FINITE:
        return PACKED_INDEFINITE, IE
    whole, inexact = round_integer(x.magnitude, x.negative, rounding(control))
    if whole >= 10 ** 18:
        return PACKED_INDEFINITE, IE
    status = (PE | (C1 if whole > x.magnitude else 0)) if inexact else 0
    pattern = int(x.negative) << 79
    for digit in range(18):
        pattern |= (whole // 10 ** digit % 10) << (4 * digit)
    return pattern, status


def load_integer(pattern, width):
    """FILD: the two's-complement integer exactly."""
    if pattern >> (width - 1):
        pattern -= 1 << width
    return finite(pattern)


def primitive_status(operands, result, exact_result=False):
    """The status of a primitive's result: PE when inexact, UE as well when tiny, DE for a
    denormal operand. C1 is the maker's and left clear here."""
    status = denormal_status(*operands)
    if not exact_result and result.kind == FINITE:
        status |= PE
        if result.magnitude < power_of_two(EXTENDED.min_exponent):
            status |= UE
    return status

