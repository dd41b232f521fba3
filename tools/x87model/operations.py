"""The twelve floating-point operations as sequences of the unit's steps, on bit patterns.

Each operation loads its operands exactly into the working format, runs its steps (each one
rounded to 64 bits, nearest even) and rounds the final value to Single or Double.
"""
from . import arithmetic as unit
from .constants import LOG2E64, PI64
from .extended import DOUBLE, HALF, ONE, QUARTER, SINGLE, ZERO, decode, deliver, encode
from .primitives import partial_arctangent, partial_tangent, two_to_x_minus_one, y_log2_x


def two_to_the(t):
    """2^t: F2XM1 on the fraction's magnitude, the reciprocal below zero, scale by n. An
    infinite t leaves inf - inf in the fraction, whose magnitude is the NaN with sign clear."""
    # Step 1: n = t rounded to nearest even; f = t - n is exact and within [-1/2, 1/2].
    n = unit.round_to_integer(t)
    f = unit.subtract(t, n)
    # Step 2: g = 2^|f| - 1, then + 1.
    g = unit.add(two_to_x_minus_one(unit.absolute(f)), ONE)
    # Step 3: 2^f = 1 / 2^|f| below zero.
    if unit.is_negative(f):
        g = unit.divide(ONE, g)
    # Step 4: times 2^n; beyond the working range an infinity or towards zero.
    return unit.scale(g, n)


def power(x, y):
    """x^y through y log2 x; a zero base gives 1 or 0, a negative base needs an integer y."""
    # Step 1: the zero base.
    if unit.is_equal(x, ZERO):
        return ONE if unit.is_equal(y, ZERO) else ZERO
    # Step 2: the negative base, with k = y rounded to nearest even; inf counts as even.
    negate = False
    if unit.is_negative(x):
        k = unit.round_to_integer(y)
        if not unit.is_equal(k, y):
            return ZERO
        half = unit.multiply(k, HALF)
        negate = not unit.is_equal(unit.round_to_integer(half), half)
        x = unit.absolute(x)
    # Steps 3 and 4: t = y log2 x in one rounding, then 2^t.
    value = two_to_the(y_log2_x(y, x))
    return unit.change_sign(value) if negate else value


def exponential(x):
    """e^x as 2^(x LOG2E64), no limit on x."""
    return two_to_the(unit.multiply(x, LOG2E64))


def natural_log(x):
    """ln x as (1 / LOG2E64) log2 x in one step; 0 below zero, -inf at zero."""
    if unit.is_negative(x):
        return ZERO
    return y_log2_x(unit.divide(ONE, LOG2E64), x)


def square_root(x):
    """The square root; 0 below zero, -0 keeps its sign."""
    return ZERO if unit.is_negative(x) else unit.square_root(x)


def _pair_for_reduced(a, half_pi, quarter_pi):
    """(X, Y) with Y / X the tangent of a, for a from 0 to PI64 / 2."""
    if unit.is_equal(a, quarter_pi):
        return ONE, ONE
    if unit.is_above(a, quarter_pi):
        x, y = partial_tangent(unit.subtract(half_pi, a))  # exact: the complement
        return y, x
    if unit.is_equal(a, ZERO):
        return ONE, ZERO
    return partial_tangent(a)


def _reduced_pair(a):
    """The pair for a = |x| reduced by PI64, turned into its quadrant."""
    # Step 1: the remainder by 2 PI64 (exact); below 2 PI64 it leaves a unchanged.
    a = unit.remainder(a, unit.add(PI64, PI64))
    # Step 2: whole quarter turns of PI64 / 2.
    half_pi = unit.multiply(PI64, HALF)
    quadrant = 0
    while unit.is_above(a, half_pi):
        a = unit.subtract(a, half_pi)
        quadrant += 1
    # Step 3: the pair for what is left, then the quadrant's rotation.
    x, y = _pair_for_reduced(a, half_pi, unit.multiply(PI64, QUARTER))
    if quadrant == 1:
        return unit.change_sign(y), x
    if quadrant == 2:
        return unit.change_sign(x), unit.change_sign(y)
    if quadrant == 3:
        return y, unit.change_sign(x)
    return x, y


def _trigonometric(function, value):
    """sine, cosine or tangent of a working-format value; inf gives inf - inf."""
    if value.is_infinite():
        return unit.subtract(value, value)
    x, y = _reduced_pair(unit.absolute(value))
    if function == "tangent":
        result = unit.divide(y, x)
    else:
        # sqrt(X X + Y Y), in this order, each step rounded.
        hypotenuse = unit.square_root(unit.add(unit.multiply(x, x), unit.multiply(y, y)))
        result = unit.divide(y if function == "sine" else x, hypotenuse)
    # Sine and tangent are odd functions; the cosine keeps its sign.
    if function != "cosine" and value.negative:
        result = unit.change_sign(result)
    return result


def arctangent(x):
    """atan x: x itself at zero, PI64 / 4 at 1, FPATAN(a, 1) below 1, PI64 / 2 - FPATAN(1, a)
    above 1, with a = |x|; odd in x."""
    if unit.is_equal(x, ZERO):
        return x
    a = unit.absolute(x)
    if unit.is_equal(a, ONE):
        value = unit.multiply(PI64, QUARTER)
    elif unit.is_above(ONE, a):
        value = partial_arctangent(a, ONE)
    else:
        value = unit.subtract(unit.multiply(PI64, HALF), partial_arctangent(ONE, a))
    return unit.change_sign(value) if x.negative else value


# The operations by the names of the program's FloatOperation, each with its operand count.
OPERATIONS = {
    "Add": (2, unit.add),
    "Subtract": (2, unit.subtract),
    "Multiply": (2, unit.multiply),
    "Divide": (2, unit.divide),
    "Power": (2, power),
    "SquareRoot": (1, square_root),
    "Exponential": (1, exponential),
    "NaturalLog": (1, natural_log),
    "Sine": (1, lambda x: _trigonometric("sine", x)),
    "Cosine": (1, lambda x: _trigonometric("cosine", x)),
    "Tangent": (1, lambda x: _trigonometric("tangent", x)),
    "Arctangent": (1, arctangent),
}

ARITHMETIC = ("Add", "Subtract", "Multiply", "Divide")
PRECISIONS = {"Single": SINGLE, "Double": DOUBLE}


def evaluate(operation, precision, *operand_bits):
    """The bit pattern the operation gives in "Single" or "Double" for operand patterns."""
    count, steps = OPERATIONS[operation]
    assert len(operand_bits) == count, (operation, operand_bits)
    fmt = PRECISIONS[precision]
    operands = [decode(fmt, bits) for bits in operand_bits]
    # Every operand is loaded into the unit, which makes a NaN quiet, but the second operand
    # of the four arithmetic operations, which the instruction takes straight from memory.
    loaded = [unit.quiet(v) if i == 0 or operation not in ARITHMETIC else v
              for i, v in enumerate(operands)]
    return encode(fmt, deliver(fmt, steps(*loaded)))
