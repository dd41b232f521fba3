"""The written rows of the instruction probe table: each probe's mnemonic, operands and note,
grouped by instruction. tools/instruction_probes.py computes the rest of every probe, its
expected result and what it accepts besides, and adds the rows that the operations' edge
cases trace. Operands are 80-bit patterns (integers, sign-exponent << 64 | significand)
built from exact rationals with X, from the report's text with H, as the Double nearest a
value with D, or narrow patterns for FLD.
"""
from fractions import Fraction
from math import isqrt

from x87model import arithmetic as unit
from x87model.constants import LOG2E64, PI64
from x87model.extended import DOUBLE, EXTENDED, encode, finite, infinity, power_of_two, round_to


def P(exponent):
    """2 to the exponent, exactly."""
    return power_of_two(exponent)


def X(value, negative=None):
    """The 80-bit pattern of a value the format holds exactly."""
    return encode(EXTENDED, finite(Fraction(value), negative))


def H(text):
    """An 80-bit pattern written as the report writes it, "3FFF:8000000000000000"."""
    sign_exponent, significand = text.split(":")
    return int(sign_exponent, 16) << 64 | int(significand, 16)


def D(value):
    """The Double nearest to a decimal text or rational, as an 80-bit pattern."""
    return X(round_to(DOUBLE, Fraction(value)).signed())


PI = PI64.magnitude
HALF_PI, QUARTER_PI, TWO_PI = PI / 2, PI / 4, 2 * PI
LN_TWO = unit.divide(finite(1), LOG2E64).magnitude
LARGEST = H("7FFE:FFFFFFFFFFFFFFFF")
LEAST_NORMAL = H("0001:8000000000000000")
LEAST_DENORMAL = H("0000:0000000000000001")
INF, NEG_INF = encode(EXTENDED, infinity(False)), encode(EXTENDED, infinity(True))
NEG_ZERO = X(0, True)
QNAN, SNAN = H("7FFF:C000000000000000"), H("7FFF:A000000000000000")
DEFAULT_NAN = H("FFFF:C000000000000000")
LARGEST_DOUBLE = X((2 - P(-52)) * P(1023))
LARGEST_SINGLE = X((2 - P(-23)) * P(127))


def near_root(above):
    """x = 1 + (k + j) 2^-63 whose root lies a hair above (or below) the halfway point
    m = 1 + k 2^-64, on the side away from the even neighbour, so that a root that loses
    its last bits and takes the tie to even goes the wrong way. m^2 = 1 + k 2^-63 +
    k^2 2^-128, so x - m^2 = (j 2^65 - k^2) 2^-128: k next to the root of j 2^65."""
    for j in range(1, 1000):
        root = isqrt(j << 65)
        k = root if above else root + 1
        # Above halfway the root rounds up to (k + 1) / 2, which must be odd; below, down
        # to (k - 1) / 2, odd as well.
        if k % 4 == (1 if above else 3):
            return X(1 + (k + j) * P(-63))
    raise ValueError("no k")

# (mnemonic, operands, note) in the table's order, grouped by instruction.
ROWS = [
    ("fld m32", [0x3F800000], "1"),
    ("fld m32", [0x00000001], "the least subnormal"),
    ("fld m32", [0x007FFFFF], "the largest subnormal"),
    ("fld m32", [0x00800000], "the least normal"),
    ("fld m32", [0x7F7FFFFF], "the largest finite"),
    ("fld m32", [0x80000000], "-0"),
    ("fld m32", [0xFF800000], "-inf"),
    ("fld m32", [0x7FC00000], "a quiet NaN"),
    ("fld m32", [0xFFC00000], "the default NaN"),
    ("fld m32", [0x7F800001], "a signalling NaN comes back quiet"),
    ("fld m32", [0x7FBFFFFF], "a signalling NaN keeps its payload"),
    ("fld m64", [0x3FF0000000000000], "1"),
    ("fld m64", [0x400921FB54442D18], "the Double nearest pi"),
    ("fld m64", [0x0000000000000001], "the least subnormal"),
    ("fld m64", [0x000FFFFFFFFFFFFF], "the largest subnormal"),
    ("fld m64", [0x0010000000000000], "the least normal"),
    ("fld m64", [0x7FEFFFFFFFFFFFFF], "the largest finite"),
    ("fld m64", [0x8000000000000000], "-0"),
    ("fld m64", [0x7FF0000000000000], "+inf"),
    ("fld m64", [0x7FF8000000000000], "a quiet NaN"),
    ("fld m64", [0xFFF8000000000000], "the default NaN"),
    ("fld m64", [0x7FF0000000000001], "a signalling NaN comes back quiet"),
    ("fstp m32", [X(1 + P(-24))], "halfway: to the even 1"),
    ("fstp m32", [X(1 + 3 * P(-24))], "halfway: to the even above"),
    ("fstp m32", [X(1 + P(-24) + P(-63))], "just above halfway: up"),
    ("fstp m32", [X(1 + P(-24) - P(-63))], "just below halfway: down"),
    ("fstp m32", [X(-1 - 3 * P(-24))], "halfway, negative"),
    ("fstp m32", [X(P(128) - P(103))], "halfway above the largest: an infinity"),
    ("fstp m32", [X(P(128) - P(103) - P(64))], "just below that: the largest"),
    ("fstp m32", [X(P(200))], "beyond the range: an infinity"),
    ("fstp m32", [X(P(-150))], "half the least subnormal: to the even 0"),
    ("fstp m32", [X(3 * P(-150))], "subnormal halfway: to the even above"),
    ("fstp m32", [X(P(-150) + P(-180))], "just above half the least: the least"),
    ("fstp m32", [X(P(-126) - P(-150))], "halfway below the least normal: up to it"),
    ("fstp m32", [X(-P(-160))], "below the range: -0"),
    ("fstp m32", [X(PI)], "Pi64"),
    ("fstp m32", [H("7FFF:E123456789ABCDEF")], "a NaN keeps its leading payload"),
    ("fstp m32", [SNAN], "a signalling NaN is stored quiet"),
    ("fstp m32", [LEAST_DENORMAL], "an 80-bit denormal: 0"),
    ("fstp m64", [X(1 + P(-53))], "halfway: to the even 1"),
    ("fstp m64", [X(1 + 3 * P(-53))], "halfway: to the even above"),
    ("fstp m64", [X(1 + P(-53) + P(-63))], "just above halfway: up"),
    ("fstp m64", [X(1 + P(-53) - P(-63))], "just below halfway: down"),
    ("fstp m64", [X(-1 - 3 * P(-53))], "halfway, negative"),
    ("fstp m64", [X(P(1024) - P(970))], "halfway above the largest: an infinity"),
    ("fstp m64", [X(P(1024) - P(970) - P(960))], "just below that: the largest"),
    ("fstp m64", [X(-P(2000))], "beyond the range: -inf"),
    ("fstp m64", [X(P(-1075))], "half the least subnormal: to the even 0"),
    ("fstp m64", [X(3 * P(-1075))], "subnormal halfway: to the even above"),
    ("fstp m64", [X(P(-1075) + P(-1100))], "just above half the least: the least"),
    ("fstp m64", [X(P(-1022) - P(-1075))], "halfway below the least normal: up to it"),
    ("fstp m64", [X(P(-2000))], "below the range: +0"),
    ("fstp m64", [X(PI)], "Pi64"),
    ("fstp m64", [X(PI - 1)], "Pi64 - 1: the round bit alone"),
    ("fstp m64", [H("7FFF:E123456789ABCDEF")], "a NaN keeps its leading payload"),
    ("fstp m64", [SNAN], "a signalling NaN is stored quiet"),
    ("fadd", [X(1), X(P(-64))], "halfway: to the even 1"),
    ("fadd", [X(1), X(3 * P(-64))], "halfway: to the even above"),
    ("fadd", [X(1 + P(-63)), X(P(-64))], "halfway from an odd significand: up"),
    ("fadd", [X(1), X(P(-64) + P(-100))], "just above halfway (sticky): up"),
    ("fadd", [X(1), X(P(-64) - P(-120))], "just below halfway: down"),
    ("fadd", [X(-1), X(-P(-64) - P(-100))], "just above halfway, negative"),
    ("fadd", [NEG_ZERO, NEG_ZERO], "-0 + -0 is -0"),
    ("fadd", [X(0), NEG_ZERO], "+0 + -0 is +0"),
    ("fadd", [X(1), X(-1)], "x + -x is +0"),
    ("fadd", [INF, INF], "inf + inf (affine)"),
    ("fadd", [INF, NEG_INF], "inf + -inf: the default NaN"),
    ("fadd", [LARGEST, LARGEST], "overflow: an infinity"),
    ("fadd", [H("0000:4000000000000000"), H("0000:4000000000000000")],
     "two denormals add into the normal range"),
    ("fadd", [QNAN, X(1)], "a quiet NaN goes through"),
    ("fadd", [X(1), SNAN], "a signalling NaN comes out quiet"),
    ("fadd", [H("7FFF:C000000000000001"), H("FFFF:C000000000000002")],
     "of two NaNs the larger significand"),
    ("fsub", [X(1), X(P(-65))], "halfway below 1: to the even 1"),
    ("fsub", [X(1), X(3 * P(-65))], "halfway below 1: to the even below"),
    ("fsub", [X(1), X(P(-65) + P(-100))], "just past halfway below 1: down"),
    ("fsub", [X(1), X(1)], "x - x is +0"),
    ("fsub", [NEG_ZERO, X(0)], "-0 - +0 is -0"),
    ("fsub", [INF, INF], "inf - inf: the default NaN"),
    ("fsub", [NEG_INF, INF], "-inf - inf is -inf"),
    ("fsub", [X(HALF_PI), X(1)], "Pi64 / 2 - 1: the complement tan 1 takes, exact"),
    ("fsub", [X(1 + P(-63)), X(1)], "cancellation, exact"),
    ("fsub", [LEAST_NORMAL, LEAST_DENORMAL], "into the denormals, exact"),
    ("fmul", [X(1 + P(-32)), X(1 + P(-32))], "halfway: to the even below"),
    ("fmul", [X(1 + P(-32)), X(1 + 3 * P(-32))], "halfway from an odd significand: up"),
    ("fmul", [X(1 + P(-62)), X(1 - P(-64))], "just below halfway from an odd significand: down"),
    ("fmul", [X(2 - P(-63)), X(2 - P(-63))], "the largest significand squared"),
    ("fmul", [X(-2), X(-3)], "-2 x -3 is 6"),
    ("fmul", [NEG_ZERO, X(5)], "-0 x 5 is -0"),
    ("fmul", [X(0), INF], "0 x inf: the default NaN"),
    ("fmul", [INF, X(-1)], "inf x -1 is -inf"),
    ("fmul", [X(P(16383)), X(2)], "overflow: an infinity"),
    ("fmul", [LEAST_NORMAL, X(P(-10))], "into the denormals, exact"),
    ("fmul", [X(P(-16382) * (1 + P(-63))), X(Fraction(1, 2))], "a denormal halfway: to even"),
    ("fmul", [LEAST_NORMAL, X(P(-65))], "a quarter of the least denormal: 0"),
    ("fdiv", [X(1), X(3)], "1 / 3"),
    ("fdiv", [X(2), X(3)], "2 / 3"),
    ("fdiv", [X(1), X(LOG2E64.magnitude)], "1 / Log2e64 is LnTwo64, the logarithm's factor"),
    ("fdiv", [X(1), X(10)], "1 / 10, the decimal scale's step"),
    ("fdiv", [X(1), X(1 - P(-64))], "just above halfway: up"),
    ("fdiv", [X(1), X(1 + P(-63))], "just above a value: down"),
    ("fdiv", [X(0), X(0)], "0 / 0: the default NaN"),
    ("fdiv", [X(1), X(0)], "1 / 0 is +inf"),
    ("fdiv", [X(-1), X(0)], "-1 / 0 is -inf"),
    ("fdiv", [X(1), NEG_ZERO], "1 / -0 is -inf"),
    ("fdiv", [INF, INF], "inf / inf: the default NaN"),
    ("fdiv", [X(-1), INF], "-1 / inf is -0"),
    ("fdiv", [LARGEST, LEAST_NORMAL], "overflow: an infinity"),
    ("fdiv", [LEAST_NORMAL, X(3)], "a denormal quotient, rounded"),
    ("fsqrt", [X(2)], "the square root of 2"),
    ("fsqrt", [X(4)], "an exact root"),
    ("fsqrt", [X((1 + P(-31)) ** 2)], "an exact root with a long significand"),
    ("fsqrt", [X(1 + P(-62))], "just below a value: up to it"),
    ("fsqrt", [X(1 + 3 * P(-63))], "just below halfway from an odd significand: down"),
    ("fsqrt", [X(1 + 5 * P(-63))], "just below halfway from an even significand: down"),
    ("fsqrt", [X(4 - P(-62))], "just below halfway under 2: down"),
    ("fsqrt", [near_root(above=True)], "a root a hair above halfway: up, to odd"),
    ("fsqrt", [near_root(above=False)], "a root a hair below halfway: down, to odd"),
    ("fsqrt", [X(2 + P(-62))], "an odd exponent"),
    ("fsqrt", [LARGEST], "the largest"),
    ("fsqrt", [LEAST_DENORMAL], "the least denormal"),
    ("fsqrt", [X(0)], "+0"),
    ("fsqrt", [NEG_ZERO], "-0 is -0"),
    ("fsqrt", [INF], "+inf"),
    ("fsqrt", [NEG_INF], "-inf: the default NaN"),
    ("fsqrt", [X(-1)], "-1: the default NaN"),
    ("fsqrt", [X(-P(-16445))], "a negative denormal: the default NaN"),
    ("fsqrt", [SNAN], "a signalling NaN comes out quiet"),
    ("fchs", [X(1)], "1"),
    ("fchs", [X(0)], "+0 becomes -0"),
    ("fchs", [SNAN], "a NaN: the sign alone, still signalling"),
    ("fabs", [X(-1)], "-1"),
    ("fabs", [NEG_ZERO], "-0 becomes +0"),
    ("fabs", [DEFAULT_NAN], "a NaN: the sign alone"),
    ("fprem", [X(5), X(3)], "5 rem 3"),
    ("fprem", [X(-5), X(3)], "the sign of the dividend"),
    ("fprem", [X(5), X(-3)], "a divisor's sign does not matter"),
    ("fprem", [X(1), X(TWO_PI)], "below the divisor: unchanged"),
    ("fprem", [X(TWO_PI), X(TWO_PI)], "a whole multiple: +0"),
    ("fprem", [X(-TWO_PI), X(TWO_PI)], "a whole negative multiple: -0"),
    ("fprem", [X(P(63)), X(3)], "a 62-bit quotient, one step"),
    ("fprem", [X(P(64)), X(3)], "63 binades apart: still one step"),
    ("fprem", [X(P(65)), X(3)], "64 binades apart: a partial step, C2 set"),
    ("fprem", [X(P(64) - 1), X(1 + P(-63))], "a quotient of nearly 64 bits in one step"),
    ("fprem", [X((P(64) - 1) * P(36)), X(1)],
     "ones from 2^36 to 2^99 rem 1: the ones left show the step's size"),
    ("fprem", [D("1E22"), X(TWO_PI)], "1E+22 rem 2 x Pi64: a partial step"),
    ("fprem", [LARGEST_DOUBLE, X(TWO_PI)], "the largest Double: a partial step"),
    ("fprem", [LARGEST_SINGLE, X(TWO_PI)], "the largest Single: a partial step"),
    ("fprem", [X(0), X(3)], "0 rem 3 is 0"),
    ("fprem", [X(1), INF], "rem inf: unchanged"),
    ("fprem", [INF, X(3)], "inf rem 3: the default NaN"),
    ("fprem", [X(1), X(0)], "rem 0: the default NaN"),
    ("fprem loop", [LARGEST_DOUBLE, X(TWO_PI)], "repeated while C2: the most steps"),
    ("fprem loop", [LARGEST_SINGLE, X(TWO_PI)], "repeated while C2: the largest Single"),
    ("fprem loop", [X(P(200)), X(3)], "repeated while C2: 2^200 rem 3"),
    ("frndint", [X(Fraction(1, 2))], "halfway: to the even 0"),
    ("frndint", [X(Fraction(3, 2))], "halfway: to the even 2"),
    ("frndint", [X(Fraction(5, 2))], "halfway from 5/2: to the even 2"),
    ("frndint", [X(Fraction(-1, 2))], "halfway below 0: -0"),
    ("frndint", [X(Fraction(-5, 2))], "halfway, negative"),
    ("frndint", [X(Fraction(1, 2) - P(-64))], "just below halfway: 0"),
    ("frndint", [X(Fraction(1, 2) + P(-63))], "just above halfway: 1"),
    ("frndint", [X(P(62) + Fraction(1, 2))], "halfway at 2^62: to even"),
    ("frndint", [X(P(62) + Fraction(3, 2))], "halfway at 2^62: to the even above"),
    ("frndint", [X(P(63) + 1)], "from 2^63 every value is an integer"),
    ("frndint", [LEAST_DENORMAL], "the least denormal: 0"),
    ("frndint", [NEG_ZERO], "-0"),
    ("frndint", [NEG_INF], "-inf"),
    ("fscale", [X(1), X(10)], "1 x 2^10"),
    ("fscale", [X(Fraction(3, 2)), X(-1)], "1.5 x 2^-1"),
    ("fscale", [X(1), X(Fraction(11, 4))], "a fraction in n is cut off"),
    ("fscale", [X(1), X(Fraction(-11, 4))], "a negative fraction in n is cut off"),
    ("fscale", [X(1), X(16384)], "beyond the range: an infinity"),
    ("fscale", [X(Fraction(3, 2)), X(-16445)], "a denormal halfway: to even"),
    ("fscale", [X(1 + P(-63)), X(-16383)], "a denormal halfway from the integer bit"),
    ("fscale", [X(1), X(-16446)], "half the least denormal: 0"),
    ("fscale", [X(1), X(P(70))], "a huge n: an infinity"),
    ("fscale", [X(1), X(-P(70))], "a huge negative n: 0"),
    ("fscale", [X(1), INF], "2^inf: an infinity"),
    ("fscale", [X(1), NEG_INF], "2^-inf: 0"),
    ("fscale", [X(0), INF], "0 x 2^inf: the default NaN"),
    ("fscale", [INF, NEG_INF], "inf x 2^-inf: the default NaN"),
    ("fptan", [X(0)], "+0: the range's lower end"),
    ("fptan", [X(QUARTER_PI)], "Pi64 / 4: the range's upper end"),
    ("fptan", [X(QUARTER_PI - P(-64))], "just below Pi64 / 4"),
    ("fptan", [X(P(-64))], "2^-64"),
    ("fptan", [X(P(-32))], "2^-32"),
    ("fptan", [X(P(-16000))], "a tiny argument: tan t is t"),
    ("fptan", [X(Fraction(1, 2))], "1/2"),
    ("fptan", [X(Fraction(3, 4))], "3/4"),
    ("fptan", [H("3FE0:A7BA3A1CD9A453B1")], "a result a hair from halfway"),
    ("fptan", [H("3FE0:DE773875F3F64ABC")], "another result a hair from halfway"),
    ("fptan", [H("3FF7:F58A0237D2E0DD00")], "a random argument"),
    ("fptan", [X(1)], "1, beyond Pi64 / 4: the maker's, any result that finishes"),
    ("fptan", [X(3)], "3, beyond Pi64 / 4: the maker's, any result that finishes"),
    ("fpatan", [X(0), X(1)], "0 over 1: +0"),
    ("fpatan", [X(1), X(1)], "1 over 1: the octant's end, Pi64 / 4"),
    ("fpatan", [X(1 - P(-64)), X(1)], "just below 1 over 1"),
    ("fpatan", [X(P(-64)), X(1)], "2^-64 over 1"),
    ("fpatan", [X(P(-16000)), X(1)], "a tiny slope: atan is the slope"),
    ("fpatan", [X(Fraction(1, 2)), X(1)], "1/2 over 1"),
    ("fpatan", [X(1), X(2)], "1 over 2"),
    ("fpatan", [X(1), X(3)], "1 over 3"),
    ("fpatan", [H("3F37:B44287F46DEBC0EB"), H("3FFF:E0000000000000B1")],
     "a result a hair from halfway"),
    ("fpatan", [X(1), H("4362:C1391BA7BA800000")], "1 over a random Double"),
    ("fyl2x", [X(1), X(2)], "log2 2 is 1"),
    ("fyl2x", [X(1), X(3)], "log2 3"),
    ("fyl2x", [X(1), X(Fraction(1, 2))], "log2 1/2 is -1"),
    ("fyl2x", [X(1), X(1 + P(-63))], "just above 1: the log keeps its precision"),
    ("fyl2x", [X(1), X(1 - P(-64))], "just below 1"),
    ("fyl2x", [X(-1), X(Fraction(3, 4))], "a negative y"),
    ("fyl2x", [X(1), LARGEST], "the largest x"),
    ("fyl2x", [X(1), LEAST_DENORMAL], "the least denormal x: -16445"),
    ("fyl2x", [X(LN_TWO), X(3)], "ln 3 as LnTwo64 x log2 3"),
    ("fyl2x", [X(1), X(-1)], "x below 0: the default NaN"),
    ("fyl2x", [X(0), X(0)], "0 x log2 0: the default NaN"),
    ("fyl2x", [X(-1), X(0)], "-1 x log2 0 is +inf"),
    ("fyl2x", [H("3FFF:A0FDFC52EB59D36C"), X(3)], "a result a hair from halfway"),
    ("fyl2x", [H("3FFF:8059B4592A3E4D6F"), H("3FFE:FFFFFFFC00000000")],
     "a result a hair from halfway, x near 1"),
    ("fyl2x", [H("3D74:889444EE6D759000"), H("3FD7:AD5DCFC800000000")], "random Doubles"),
    ("f2xm1", [X(0)], "+0: the range's lower end"),
    ("f2xm1", [NEG_ZERO], "-0"),
    ("f2xm1", [X(Fraction(1, 2))], "1/2: the range's upper end"),
    ("f2xm1", [X(Fraction(1, 2) - P(-64))], "just below 1/2"),
    ("f2xm1", [X(Fraction(1, 4))], "1/4"),
    ("f2xm1", [X(P(-64))], "2^-64"),
    ("f2xm1", [X(P(-16000))], "a tiny argument: x ln 2"),
    ("f2xm1", [H("3F37:C536046934C36FED")], "a result a hair from halfway"),
    ("f2xm1", [H("3FC2:8BF4718A7152A990")], "a random argument"),
    ("f2xm1", [X(Fraction(-1, 2))], "-1/2"),
    ("f2xm1", [X(1)], "1: the instruction's own end"),
    ("f2xm1", [X(-1)], "-1: the instruction's own end"),
    ("f2xm1", [X(2)], "2, beyond 1: the maker's, any result that finishes"),
    ("f2xm1", [X(Fraction(-3, 2))], "-3/2, beyond -1: the maker's, any result that finishes"),
    ("fldpi", [], "Pi64"),
    ("fldl2e", [], "Log2e64"),
    ("fld1", [], "1"),
    ("fldz", [], "+0"),
    ("fcomi", [X(1), X(2)], "below"),
    ("fcomi", [X(2), X(1)], "above"),
    ("fcomi", [X(1), X(1)], "equal"),
    ("fcomi", [X(0), NEG_ZERO], "+0 equals -0"),
    ("fcomi", [QNAN, X(1)], "a NaN: unordered"),
    ("fcomi", [X(1), SNAN], "a signalling NaN: unordered"),
    ("fcomi", [INF, LARGEST], "+inf above the largest"),
    ("fcomi", [NEG_INF, X(-P(-16445))], "-inf below a negative denormal"),
    ("fcomi", [LEAST_DENORMAL, X(0)], "a denormal above 0"),
    ("fnstcw", [], "the control word after FNINIT"),
]
