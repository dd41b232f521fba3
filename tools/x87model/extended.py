"""Values of the 80-bit working format and the three storage formats, in exact arithmetic.

A finite value is held as its sign and an exact Fraction magnitude that the format can
represent; rounding to a format is to nearest with ties to even, with the format's exponent
range: a value that rounds beyond the largest finite number becomes an infinity, a value below
the normal range lands on the subnormal grid or at zero.
"""
from dataclasses import dataclass
from fractions import Fraction

FINITE, INFINITE, NAN = "finite", "infinite", "nan"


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
    """A value of the working format: finite (exact magnitude), infinite or a NaN."""
    kind: str
    negative: bool
    magnitude: Fraction = Fraction(0)
    significand: int = 0  # a NaN's 64 significand bits, explicit and quiet bits included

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


def round_to(fmt, value, negative=None):
    """The rational value rounded to fmt, to nearest with ties to even, range respected."""
    value = Fraction(value)
    if negative is None:
        negative = value < 0
    magnitude = abs(value)
    if magnitude == 0:
        return finite(0, negative)
    # Step 1: the quantum, the weight of the last significand bit at this magnitude.
    exponent = max(floor_log2(magnitude), fmt.min_exponent)
    quantum = exponent - (fmt.precision - 1)
    scaled = magnitude / power_of_two(quantum)
    # Step 2: round the scaled magnitude to an integer, ties to even.
    whole, remainder = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * remainder
    if twice > scaled.denominator or (twice == scaled.denominator and whole & 1):
        whole += 1
    rounded = whole * power_of_two(quantum)
    # Step 3: beyond the largest finite number is an infinity.
    if rounded >= power_of_two(fmt.max_exponent + 1):
        return infinity(negative)
    return finite(rounded, negative)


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
    if biased == (1 << fmt.exponent_bits) - 1:
        if fraction == 0:
            return infinity(negative)
        return nan(negative, fraction << (64 - fmt.precision))
    if biased == 0:
        return finite(significand * power_of_two(fmt.min_exponent - (fmt.precision - 1)), negative)
    if not explicit:
        significand |= 1 << (fmt.precision - 1)
    return finite(significand * power_of_two(biased - fmt.bias - (fmt.precision - 1)), negative)


def deliver(fmt, value):
    """A working-format value rounded to a storage format (the final store)."""
    if value.kind == FINITE:
        return round_to(fmt, value.magnitude, value.negative)
    return value
