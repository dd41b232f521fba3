#!/usr/bin/env python3
"""The instruction probe table, computed from its rows by the exact model in x87model/.

Each row names an instruction, its operands (80-bit values written as exact rationals, or
patterns) and what the probe is there for. The expected result is the model's: the correctly
rounded result for every rounding instruction, the four primitives included. Where this
machine's x87 gives a primitive's result one unit in the last place away, the row's pattern
in X87_ONE_UNIT_OFF is accepted as well; the generator checks that it is one unit away.
Besides the written rows, the generator adds the operands that the edge cases of the
operations (tools/float_cases.py) pass to the primitives and to the reduction's remainder.

    instruction_probes.py --write    regenerate src/probes/probe_table.cc
    instruction_probes.py --check    recompute every row, fail on any difference with that file
"""
import difflib
import os
import sys
from fractions import Fraction
from math import isqrt

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import float_cases  # noqa: E402
from x87model import arithmetic as unit  # noqa: E402
from x87model import evaluate, instructions, primitives  # noqa: E402
from x87model.constants import LOG2E64, PI64  # noqa: E402
from x87model.extended import (DOUBLE, EXTENDED, SINGLE, encode, finite, infinity,  # noqa: E402
                               neighbour, power_of_two, round_to)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE_PATH = os.path.join(ROOT, "src", "probes", "probe_table.cc")

# The most FPREM steps the reduction runs (kMostRemainderSteps in src/fpu/reduction_bounds.h).
MOST_REMAINDER_STEPS = 31

# mnemonic: (the C++ Instruction, the operand formats)
INSTRUCTIONS = {
    "fld m32": ("LoadSingle", [SINGLE]), "fld m64": ("LoadDouble", [DOUBLE]),
    "fstp m32": ("StoreSingle", [EXTENDED]), "fstp m64": ("StoreDouble", [EXTENDED]),
    "fadd": ("Add", [EXTENDED] * 2), "fsub": ("Subtract", [EXTENDED] * 2),
    "fmul": ("Multiply", [EXTENDED] * 2), "fdiv": ("Divide", [EXTENDED] * 2),
    "fsqrt": ("SquareRoot", [EXTENDED]), "fchs": ("ChangeSign", [EXTENDED]),
    "fabs": ("Absolute", [EXTENDED]), "fprem": ("PartialRemainder", [EXTENDED] * 2),
    "fprem loop": ("RepeatedRemainder", [EXTENDED] * 2),
    "frndint": ("RoundToInteger", [EXTENDED]), "fscale": ("Scale", [EXTENDED] * 2),
    "fptan": ("PartialTangent", [EXTENDED]), "fpatan": ("PartialArctangent", [EXTENDED] * 2),
    "fyl2x": ("YLog2X", [EXTENDED] * 2), "f2xm1": ("TwoToXMinusOne", [EXTENDED]),
    "fldpi": ("LoadPi", []), "fldl2e": ("LoadLog2e", []), "fld1": ("LoadOne", []),
    "fldz": ("LoadZero", []), "fcomi": ("Compare", [EXTENDED] * 2),
    "fnstcw": ("ResetControlWord", []),
}
PRIMITIVES = ("fptan", "fpatan", "fyl2x", "f2xm1")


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
    ("frndint", [X(Fraction(5, 2))], "halfway: to the even 2"),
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
    ("fptan", [H("3FE0:DE773875F3F64ABC")], "a result a hair from halfway"),
    ("fptan", [H("3FF7:F58A0237D2E0DD00")], "a random argument"),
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

# Where this machine's x87 gives a primitive's result one unit in the last place from the
# correctly rounded one: (mnemonic, operand texts) -> the result it gives (FPTAN's y).
X87_ONE_UNIT_OFF = {
    ("fptan", ("3FE0:A7BA3A1CD9A453B1",)): "3FE0:A7BA3A1CD9A453B3",
    ("fptan", ("3FE0:DE773875F3F64ABC",)): "3FE0:DE773875F3F64ABF",
    ("fptan", ("3FF7:F58A0237D2E0DD00",)): "3FF7:F58B2F66AEE9CD37",
    ("fpatan", ("3F37:B44287F46DEBC0EB", "3FFF:E0000000000000B1")): "3F36:CE02E4850FE8DBD7",
    ("fpatan", ("3FFF:8000000000000000", "4362:C1391BA7BA800000")): "3C9B:A9961C321C6258B5",
    ("fyl2x", ("3FFE:B17217F7D1CF79AC", "4000:C000000000000000")): "3FFF:8C9F53D5681854BC",
    ("fyl2x", ("3FFF:A0FDFC52EB59D36C", "4000:C000000000000000")): "3FFF:FF2A9F2AAF132937",
    ("fyl2x", ("3FFF:8059B4592A3E4D6F", "3FFE:FFFFFFFC00000000")): "BFE1:B92BA5B7F7B24EAB",
    ("fyl2x", ("3D74:889444EE6D759000", "3FD7:AD5DCFC800000000")): "BD79:A8DB1C9C58EAC8A4",
    ("f2xm1", ("3F37:C536046934C36FED",)): "3F37:88B23D91777942AD",
    ("f2xm1", ("3FC2:8BF4718A7152A990",)): "3FC1:C204C4EB7383315A",
}


def pattern_text(bits, fmt):
    if fmt is EXTENDED:
        return "%04X:%016X" % (bits >> 64, bits & (1 << 64) - 1)
    return "%0*X" % (8 if fmt is SINGLE else 16, bits)


def traced_rows():
    """The rows for the primitive operands and reduction remainders the edge cases meet,
    each named after the first edge case that meets it."""
    rows = []
    for name, operation, precision, *operands in float_cases.ROWS:
        bits = [float_cases.operand_bits(text, precision) for text in operands]
        with instructions.tracing_steps() as calls:
            evaluate(operation, precision, *bits)
        for mnemonic, values in calls:
            if mnemonic == "fprem":
                if not unit.is_above(values[0], values[1]):
                    continue  # nothing to take off: the loop's first step ends it
                mnemonic = "fprem loop"
            if any(v.is_nan() for v in values):
                continue
            note = "edge case: %s (%s)" % (name, precision)
            rows.append((mnemonic, [encode(EXTENDED, v) for v in values], note))
    return rows


def expected_result(mnemonic, operands):
    """(value, second, flags) as the C++ ProbeResult holds them, from the model."""
    values = [instructions.value_of(bits) for bits in operands]
    if mnemonic in ("fld m32", "fld m64"):
        return instructions.load(SINGLE if mnemonic == "fld m32" else DOUBLE, operands[0]), 0, 0
    if mnemonic in ("fstp m32", "fstp m64"):
        return instructions.store(SINGLE if mnemonic == "fstp m32" else DOUBLE, operands[0]), 0, 0
    if mnemonic == "fprem":
        value, incomplete = instructions.remainder_step(*values)
        return encode(EXTENDED, value), 0, int(incomplete)
    if mnemonic == "fprem loop":
        value, incomplete, _ = instructions.repeated_remainder(*values, MOST_REMAINDER_STEPS)
        return encode(EXTENDED, value), 0, int(incomplete)
    if mnemonic == "fptan":
        x, y = primitives.partial_tangent(values[0])
        return encode(EXTENDED, y), encode(EXTENDED, x), 0
    if mnemonic == "fcomi":
        return 0, 0, instructions.compare_flags(*values)
    if mnemonic == "fnstcw":
        return instructions.RESET_CONTROL_WORD, 0, 0
    if mnemonic in instructions.CONSTANTS:
        return instructions.load_constant(mnemonic), 0, 0
    step = {"fadd": unit.add, "fsub": unit.subtract, "fmul": unit.multiply,
            "fdiv": unit.divide, "fsqrt": unit.square_root, "fchs": unit.change_sign,
            "fabs": unit.absolute, "frndint": unit.round_to_integer, "fscale": unit.scale,
            "fpatan": primitives.partial_arctangent, "fyl2x": primitives.y_log2_x,
            "f2xm1": primitives.two_to_x_minus_one}[mnemonic]
    return encode(EXTENDED, step(*values)), 0, 0


def operand_key(mnemonic, operands):
    formats = INSTRUCTIONS[mnemonic][1]
    return (mnemonic, tuple(pattern_text(b, f) for b, f in zip(operands, formats)))


def one_unit_away(expected, other):
    """True when the 80-bit pattern other is the finite neighbour of expected."""
    value = instructions.value_of(expected)
    if value.kind != "finite" or value.is_zero():
        return False
    return any(encode(EXTENDED, neighbour(EXTENDED, value, units)) == other for units in (1, -1))


def extended_literal(bits):
    return "{0x%016X, 0x%04X}" % (bits & (1 << 64) - 1, bits >> 64)


def result_literal(value, second, flags):
    return "{%s, %s, 0x%02X}" % (extended_literal(value), extended_literal(second), flags)


def all_rows():
    """The written rows and the traced ones, grouped by instruction, without repeats."""
    rows, seen = [], set()
    traced = traced_rows()
    for mnemonic in INSTRUCTIONS:
        for row in [r for r in ROWS if r[0] == mnemonic] + [r for r in traced if r[0] == mnemonic]:
            key = operand_key(row[0], row[1])
            if key not in seen:
                seen.add(key)
                rows.append(row)
    return rows


def row_text(row, used):
    """The C++ initializer of one row, in three lines."""
    mnemonic, operands, note = row
    enumerator, formats = INSTRUCTIONS[mnemonic]
    assert len(operands) == len(formats), row
    assert '"' not in note and "\\" not in note, note
    expected = expected_result(mnemonic, operands)
    accepted = expected
    key = operand_key(mnemonic, operands)
    if key in X87_ONE_UNIT_OFF:
        used.add(key)
        other = H(X87_ONE_UNIT_OFF[key])
        assert mnemonic in PRIMITIVES and one_unit_away(expected[0], other), (key, "not 1 unit")
        accepted = (other,) + expected[1:]
    padded = list(operands) + [0] * (2 - len(operands))
    return ("    {Instruction::%s, %s, %s,\n     %s,\n     %s,\n     \"%s\"},\n"
            % (enumerator, extended_literal(padded[0]), extended_literal(padded[1]),
               result_literal(*expected), result_literal(*accepted), note))


HEADER = """\
// The instruction probe table. Generated by tools/instruction_probes.py from its rows and
// the instructions' rules in exact arithmetic; do not edit: change the rows there and run
//   python3 tools/instruction_probes.py --write
// The probe_table test fails when this file and the generator disagree.
#include <array>

#include "probes/instruction_probe.h"

namespace torvanix {

namespace {

// clang-format off
constexpr std::array kProbes = std::to_array<InstructionProbe>({
"""

FOOTER = """\
});
// clang-format on

}  // namespace

std::span<const InstructionProbe> InstructionProbes() {
  return kProbes;
}

}  // namespace torvanix
"""


def table_text():
    used = set()
    body = "".join(row_text(row, used) for row in all_rows())
    stale = set(X87_ONE_UNIT_OFF) - used
    assert not stale, ("X87_ONE_UNIT_OFF entries no row has", stale)
    return HEADER + body + FOOTER


def check():
    """Recomputes the table; returns the process status."""
    computed = table_text()
    with open(TABLE_PATH, encoding="utf-8") as stored_file:
        stored = stored_file.read()
    if computed == stored:
        print("%d probes: the table matches" % len(all_rows()))
        return 0
    sys.stdout.writelines(difflib.unified_diff(
        stored.splitlines(True), computed.splitlines(True),
        "committed " + os.path.relpath(TABLE_PATH, ROOT), "computed by tools/instruction_probes.py"))
    return 1


def write():
    with open(TABLE_PATH, "w", encoding="utf-8") as table_file:
        table_file.write(table_text())
    return 0


def main(arguments):
    if arguments == ["--write"]:
        return write()
    if arguments == ["--check"]:
        return check()
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
