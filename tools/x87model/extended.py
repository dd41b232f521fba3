"""Values of the 80-bit working format and the three storage formats, in exact arithmetic.

A finite value is held as its sign and an exact Fraction magnitude that the format can
represent; rounding to a format is to nearest with ties to even, with the format's exponent
range: a value that rounds beyond the largest finite number becomes an infinity, a value below
the normal range lands on the subnormal grid or at zero.
"""
from dataclasses import dataclass, field
from fractions import Fraction

# UNSUPPORTED: an 80-bit encoding the 387 and later refuse as an operand (an unnormal, a
# pseudo-infinity or a pseudo-NaN: integer bit clear with a non-zero exponent field).
FINITE, INFINITE, NAN, UNSUPPORTED = "finite", "infinite", "nan", "unsupported"


@dataclass(frozen=True)
class Format:
    """An IEEE binary format: significand bits (leading bit included) and exponent range."""
    name: str
    precision: int
    min_exponent: int  # of the smallest normal number
    max_exponent: int  # of the largest finite number
    exponent_bits: int

    @property
    def bias(self):
        return self.max_exponent


SINGLE = Format("Single", 24, -126, 127, 8)
DOUBLE = Format("Double", 53, -1022, 1023, 11)
EXTENDED = Format("Extended", 64, -16382, 16383, 15)

QUIET_BIT = 0x4000000000000000  # bit 62 of the Extended significand
INTEGER_BIT = 0x8000000000000000  # the explicit leading bit


@dataclass(frozen=True)
class Value:
    """A value of the working format: finite (exact magnitude), infinite, a NaN, or an
    unsupported encoding (its 64 significand bits and exponent field kept as found)."""
    kind: str
    negative: bool
    magnitude: Fraction = Fraction(0)
    significand: int = 0  # a NaN's 64 significand bits, explicit and quiet bits included
    # Decoded from an 80-bit encoding with exponent field 0 and a non-zero significand (a
    # denormal or a pseudo-denormal): an operand that raises DE. Not part of the value.
    denormal: bool = field(default=False, compare=False)
    exponent_field: int = 0  # an unsupported encoding's biased exponent

    def is_unsupported(self):
        return self.kind == UNSUPPORTED

    def is_signalling(self):
        return self.kind == NAN and not self.significand & QUIET_BIT

    def is_nan(self):
        return self.kind == NAN

    def is_infinite(self):
        return self.kind == INFINITE

    def is_zero(self):
        return self.kind == FINITE and self.magnitude == 0

    def signed(self):
        """The exact rational value of a finite value."""
        assert self.kind == FINITE
        return -self.magnitude if self.negative else self.magnitude


def finite(value, negative=None):
    """A finite Value from a rational; negative gives the sign of a zero."""
    value = Fraction(value)
    if negative is None:
        negative = value < 0
    return Value(FINITE, negative, abs(value))


def infinity(negative):
    return Value(INFINITE, negative)


def nan(negative, significand):
    """A NaN; it is signalling while its quiet bit is clear."""
    return Value(NAN, negative, significand=significand | INTEGER_BIT)


ZERO = finite(0)
ONE = finite(1)
HALF = finite(Fraction(1, 2))
QUARTER = finite(Fraction(1, 4))
# The value of every invalid operation: sign set, quiet bit, nothing else.
DEFAULT_NAN = nan(True, QUIET_BIT)


def power_of_two(exponent):
    """2 to the exponent as an exact Fraction."""
    return Fraction(1 << exponent) if exponent >= 0 else Fraction(1, 1 << -exponent)


def floor_log2(magnitude):
    """The e with 2^e <= magnitude < 2^(e+1), for a positive Fraction."""
    assert magnitude > 0
    numerator, denominator = magnitude.numerator, magnitude.denominator
    exponent = numerator.bit_length() - denominator.bit_length()
    if exponent >= 0:
        if numerator < denominator << exponent:
            exponent -= 1
    elif numerator << -exponent < denominator:
        exponent -= 1
    return exponent


# The rounding control's directions (x87model/status.py names them for the control word).
NEAREST, DOWN, UP, TOWARD_ZERO = "nearest", "down", "up", "toward zero"


def round_integer(magnitude, negative, direction=NEAREST):
    """(whole, inexact): a non-negative rational magnitude of the given sign rounded to an
    integer magnitude in direction (ties to even to nearest)."""
    whole, remainder = divmod(magnitude.numerator, magnitude.denominator)
    if remainder == 0:
        return whole, False
    if direction == NEAREST:
        twice = 2 * remainder
        up = twice > magnitude.denominator or (twice == magnitude.denominator and whole & 1)
    else:
        up = direction == (DOWN if negative else UP)
    return whole + int(bool(up)), True


def round_directed(fmt, value, negative=None, direction=NEAREST, precision=None):
    """(Value, inexact, tiny): the rational value rounded to fmt in direction, to precision
    significand bits (fmt's own by default) with fmt's exponent range. Below the normal range
    the result keeps the bits at the places a normal value of that precision keeps, as the
    x87's precision control rounds a denormal; tiny says the result, rounded as if the
    exponent had no lower limit, lies below the normal range (the x87 looks after rounding).
    Beyond the largest finite value of that precision: an infinity, or the largest where the
    direction leads away from it."""
    value = Fraction(value)
    if negative is None:
        negative = value < 0
    precision = precision or fmt.precision
    magnitude = abs(value)
    if magnitude == 0:
        return finite(0, negative), False, False
    # Step 1: the quantum, the weight of the last significand bit at this magnitude.
    exponent = floor_log2(magnitude)
    quantum = max(exponent, fmt.min_exponent) - (precision - 1)
    # Step 2: round the scaled magnitude to an integer in the direction.
    whole, inexact = round_integer(magnitude / power_of_two(quantum), negative, direction)
    rounded = whole * power_of_two(quantum)
    unbounded, _ = round_integer(magnitude / power_of_two(exponent - (precision - 1)), negative,
                                 direction)
    tiny = unbounded * power_of_two(exponent - (precision - 1)) < power_of_two(fmt.min_exponent)
    # Step 3: beyond the largest finite number: an infinity, or the largest itself when the
    # direction leads towards zero.
    if rounded >= power_of_two(fmt.max_exponent + 1):
        largest = (2 - power_of_two(1 - precision)) * power_of_two(fmt.max_exponent)
        towards_zero = direction == TOWARD_ZERO or direction == (UP if negative else DOWN)
        return (finite(largest, negative) if towards_zero else infinity(negative)), True, False
    return finite(rounded, negative), inexact, tiny


def overflows(fmt, value, direction=NEAREST, precision=None):
    """True when the rational value, rounded in direction to precision bits with no upper
    limit on the exponent, lies beyond fmt's largest finite number (OE)."""
    magnitude = abs(Fraction(value))
    if magnitude == 0:
        return False
    quantum = floor_log2(magnitude) - ((precision or fmt.precision) - 1)
    whole, _ = round_integer(magnitude / power_of_two(quantum), value < 0, direction)
    return whole * power_of_two(quantum) >= power_of_two(fmt.max_exponent + 1)


def round_to(fmt, value, negative=None):
    """The rational value rounded to fmt, to nearest with ties to even, range respected."""
    return round_directed(fmt, value, negative)[0]


def neighbour(fmt, value, units):
    """The finite non-zero value one unit in the last place above (units 1) or below (-1)."""
    assert value.kind == FINITE and value.magnitude != 0 and units in (1, -1)
    exponent = floor_log2(value.magnitude)
    quantum = max(exponent, fmt.min_exponent) - (fmt.precision - 1)
    towards_zero = (units > 0) == value.negative
    if towards_zero and value.magnitude == power_of_two(exponent) and exponent > fmt.min_exponent:
        quantum -= 1  # below a power of two the grid is twice as fine
    return round_to(fmt, value.signed() + units * power_of_two(quantum))


def is_representable(fmt, value):
    """True when value is a finite Value that fmt holds exactly."""
    return value.kind == FINITE and round_to(fmt, value.magnitude) == finite(value.magnitude)


def _significand_field(fmt):
    """The width of the stored significand and whether its leading bit is stored."""
    return (64, True) if fmt is EXTENDED else (fmt.precision - 1, False)


def encode(fmt, value):
    """The bit pattern of a value fmt holds exactly (a NaN keeps its leading fraction bits)."""
    width, explicit = _significand_field(fmt)
    sign = int(value.negative) << (width + fmt.exponent_bits)
    all_ones = ((1 << fmt.exponent_bits) - 1) << width
    leading = INTEGER_BIT if explicit else 0
    if value.kind == INFINITE:
        return sign | all_ones | leading
    if value.kind == NAN:
        fraction = (value.significand & ~INTEGER_BIT) >> (64 - fmt.precision)
        return sign | all_ones | leading | fraction
    if value.kind == UNSUPPORTED:
        assert fmt is EXTENDED
        return sign | value.exponent_field << 64 | value.significand
    assert is_representable(fmt, value), (fmt.name, value)
    if value.magnitude == 0:
        return sign
    exponent = floor_log2(value.magnitude)
    weight = max(exponent, fmt.min_exponent) - (fmt.precision - 1)
    significand = value.magnitude / power_of_two(weight)
    assert significand.denominator == 1
    significand = significand.numerator
    biased = exponent + fmt.bias if exponent >= fmt.min_exponent else 0
    if biased and not explicit:
        significand -= 1 << (fmt.precision - 1)
    return sign | biased << width | significand


def decode(fmt, bits):
    """The Value of a bit pattern of fmt, exactly; a NaN keeps its quiet bit as it is."""
    width, explicit = _significand_field(fmt)
    negative = bool(bits >> (width + fmt.exponent_bits) & 1)
    biased = bits >> width & ((1 << fmt.exponent_bits) - 1)
    significand = bits & ((1 << width) - 1)
    fraction = significand & ((1 << (fmt.precision - 1)) - 1)
    if explicit and biased and not significand & INTEGER_BIT:
        return Value(UNSUPPORTED, negative, significand=significand, exponent_field=biased)
    if biased == (1 << fmt.exponent_bits) - 1:
        if fraction == 0:
            return infinity(negative)
        return nan(negative, fraction << (64 - fmt.precision))
    if biased == 0:
        magnitude = significand * power_of_two(fmt.min_exponent - (fmt.precision - 1))
        return Value(FINITE, negative, Fraction(magnitude), denormal=significand != 0)
    if not explicit:
        significand |= 1 << (fmt.precision - 1)
    return finite(significand * power_of_two(biased - fmt.bias - (fmt.precision - 1)), negative)


def deliver(fmt, value):
    """A working-format value rounded to a storage format (the final store)."""
    if value.kind == FINITE:
        return round_to(fmt, value.magnitude, value.negative)
    return value
