"""The probe rows of the instructions beyond those the operations use: FSIN, FCOS and FSINCOS
(their reduction against the 66-bit pi, near multiples of pi, and from 2^63 on), FYL2XP1,
FPREM1, FXTRACT, the integer and packed decimal loads and stores, the comparisons through the
status word, FXAM on every class, the stack and environment instructions, and the unsupported
80-bit encodings as operands.
"""
from fractions import Fraction

from instruction_probe_rows import (INF, LEAST_DENORMAL, NEG_INF, NEG_ZERO, PI, QNAN, SNAN, D, H,
                                    P, X)
from x87model.extended import EXTENDED, round_to

# The 66-bit pi of the x87's reduction, and the 80-bit values nearest its multiples.
REDUCTION_PI = Fraction(0xC90FDAA22168C234C, 1 << 66)
UNNORMAL = H("3FFF:4000000000000000")
PSEUDO_INFINITY = H("7FFF:0000000000000000")
PSEUDO_NAN = H("7FFF:4000000000000000")
PSEUDO_DENORMAL = H("0000:8000000000000000")
RANGE_END = X(P(63))


def near(multiple):
    """The 80-bit value nearest multiple x p, the reduction's pi."""
    return X(round_to(EXTENDED, multiple * REDUCTION_PI).signed())


def packed(number):
    """A packed decimal pattern of an integer, its sign in bit 79."""
    bits = int(number < 0) << 79
    for digit in range(18):
        bits |= (abs(number) // 10 ** digit % 10) << (4 * digit)
    return bits


def trigonometric_rows(mnemonic):
    return [
        (mnemonic, [X(1)], "1"),
        (mnemonic, [X(Fraction(1, 2))], "1/2"),
        (mnemonic, [X(-2)], "-2"),
        (mnemonic, [X(PI)], "Pi64: sin is -2^-64 against the 66-bit pi, not -0.925 x 2^-64"),
        (mnemonic, [X(PI / 2)], "Pi64 / 2"),
        (mnemonic, [near(3)], "the value nearest 3 p: a double's pi gives other bits"),
        (mnemonic, [near(Fraction(7, 2))], "the value nearest 7/2 p"),
        (mnemonic, [near(1 << 40)], "the value nearest 2^40 p"),
        (mnemonic, [H("403D:FFFFFFFFFFFFFFFF")], "just below 2^63: reduced"),
        (mnemonic, [RANGE_END], "2^63: C2, left alone, nothing raised"),
        (mnemonic, [D("1E22")], "1E+22: beyond the range, C2"),
        (mnemonic, [X(0)], "+0"),
        (mnemonic, [NEG_ZERO], "-0"),
        (mnemonic, [LEAST_DENORMAL], "the least denormal: DE"),
        (mnemonic, [INF], "inf: IE, the indefinite"),
        (mnemonic, [SNAN], "a signalling NaN: IE"),
        (mnemonic, [UNNORMAL], "an unnormal: IE, the indefinite"),
        (mnemonic, [PSEUDO_DENORMAL], "a pseudo-denormal: a denormal, DE"),
    ]


LOG_PLUS_ONE = [
    ("fyl2xp1", [X(1), X(Fraction(1, 4))], "log2 5/4"),
    ("fyl2xp1", [X(1), X(Fraction(-1, 4))], "log2 3/4"),
    ("fyl2xp1", [X(3), X(P(-64))], "x tiny: the log keeps its precision"),
    ("fyl2xp1", [X(1), LEAST_DENORMAL], "the least denormal x: DE UE"),
    ("fyl2xp1", [X(1), H("3FFD:95F619980C4336F7")], "the largest x in range"),
    ("fyl2xp1", [X(-2), X(0)], "x = 0: a zero of the product's sign"),
    ("fyl2xp1", [X(-2), NEG_ZERO], "x = -0"),
    ("fyl2xp1", [INF, X(0)], "inf x log2 1: IE"),
    ("fyl2xp1", [INF, X(Fraction(1, 8))], "inf y: an infinity"),
    ("fyl2xp1", [X(1), QNAN], "a quiet NaN goes through"),
    ("fyl2xp1", [X(1), X(Fraction(1, 2))], "1/2, beyond the range: the maker's"),
    ("fyl2xp1", [X(1), UNNORMAL], "an unnormal: IE"),
]

REMAINDER_NEAREST = [
    ("fprem1", [X(5), X(3)], "5 rem 3: -1, quotient 2 (C3)"),
    ("fprem1", [X(7), X(2)], "7 rem 2: 3.5 rounds to the even 4 (C0)"),
    ("fprem1", [X(5), X(2)], "5 rem 2: 2.5 rounds to the even 2"),
    ("fprem1", [X(15), X(2)], "15 rem 2: 7.5 rounds to 8"),
    ("fprem1", [X(-7), X(2)], "-7 rem 2: +1"),
    ("fprem1", [X(2), X(3)], "2 rem 3: above half, one divisor off"),
    ("fprem1", [X(1), X(3)], "1 rem 3: below half, unchanged"),
    ("fprem1", [X(P(65)), X(3)], "64 binades apart: a partial step, C2"),
    ("fprem1", [INF, X(3)], "inf rem 3: IE"),
    ("fprem1", [X(1), X(0)], "rem 0: IE"),
    ("fprem1", [LEAST_DENORMAL, X(1)], "a denormal dividend: DE"),
    ("fprem", [X(15), X(2)], "15 rem 2: quotient 7 in C0 C3 C1"),
    ("fprem", [UNNORMAL, X(3)], "an unnormal: IE"),
]

EXTRACT = [
    ("fxtract", [X(10)], "10: 1.25 and 3"),
    ("fxtract", [X(Fraction(-3, 8))], "-3/8"),
    ("fxtract", [X(0)], "+0: ZE, -inf"),
    ("fxtract", [NEG_ZERO], "-0: ZE"),
    ("fxtract", [LEAST_DENORMAL], "the least denormal: DE, normalized"),
    ("fxtract", [PSEUDO_DENORMAL], "a pseudo-denormal"),
    ("fxtract", [NEG_INF], "-inf: +inf as the exponent"),
    ("fxtract", [SNAN], "a signalling NaN: IE"),
    ("fxtract", [UNNORMAL], "an unnormal: IE"),
]

SCALE = [
    ("fscale", [LEAST_DENORMAL, X(1)], "a denormal operand: DE"),
    ("fscale", [X(1), SNAN], "a signalling NaN scale: IE"),
    ("fscale", [X(1), UNNORMAL], "an unnormal scale: IE"),
    ("fscale/rc-chop", [X(1), X(16384)], "overflow towards zero: the largest"),
]

INTEGERS = [
    ("fild m16", [0x8000], "-32768"),
    ("fild m16", [0x7FFF], "32767"),
    ("fild m32", [0xFFFFFFFB], "-5"),
    ("fild m64", [0x8000000000000000], "-2^63"),
    ("fild m64", [0x7FFFFFFFFFFFFFFF], "2^63 - 1, exact"),
    ("fild m64", [0], "0"),
    ("fist m16", [X(Fraction(-3, 2))], "-3/2: -2, C1"),
    ("fist m32", [X(Fraction(5, 2))], "5/2: 2"),
    ("fistp m16", [X(Fraction(65535, 2))], "32767.5: 32768 is beyond, IE"),
    ("fistp m16", [X(-32768 - Fraction(3, 8))], "-32768.375: -32768"),
    ("fistp m16", [X(-32768 - Fraction(5, 8))], "-32768.625: beyond, IE"),
    ("fistp m32", [X(P(31))], "2^31: beyond, IE"),
    ("fistp m32", [X(-P(31))], "-2^31"),
    ("fistp m32", [X(Fraction(-1, 2))], "-1/2: 0"),
    ("fistp m32", [LEAST_DENORMAL], "the least denormal: 0, PE"),
    ("fistp m64", [X(P(63))], "2^63: beyond, IE"),
    ("fistp m64", [X(-P(63))], "-2^63"),
    ("fistp m64", [QNAN], "a NaN: IE, the integer indefinite"),
    ("fistp m64", [INF], "inf: IE"),
    ("fistp m32", [UNNORMAL], "an unnormal: IE"),
    ("fisttp m16", [X(Fraction(-7, 4))], "-7/4: -1, truncated"),
    ("fisttp m16", [X(40000)], "40000: beyond, IE"),
    ("fisttp m32", [X(Fraction(7, 4))], "7/4: 1"),
    ("fisttp m64", [X(Fraction(-5, 2))], "-5/2: -2"),
    ("fisttp m64/rc-up", [X(Fraction(-5, 2))], "truncated whatever the rounding control"),
    ("fbld", [packed(123)], "123"),
    ("fbld", [packed(-10 ** 18 + 1)], "-999999999999999999"),
    ("fbld", [1 << 79], "-0"),
    ("fbstp", [X(Fraction(247, 2))], "123.5: 124"),
    ("fbstp", [NEG_ZERO], "-0: sign byte 80"),
    ("fbstp", [X(Fraction(-1, 4))], "-1/4: -0, PE"),
    ("fbstp", [X(10 ** 18 - 1)], "the most 18 digits hold"),
    ("fbstp", [X(10 ** 18)], "10^18: IE, the packed indefinite"),
    ("fbstp", [X(10 ** 18 - Fraction(1, 2))], "rounds to 10^18: IE"),
    ("fbstp", [QNAN], "a NaN: IE"),
    ("fbstp", [UNNORMAL], "an unnormal: IE"),
]

COMPARISONS = [
    ("fcom", [X(1), X(2)], "below: C0"),
    ("fcom", [X(2), X(1)], "above: none"),
    ("fcom", [X(1), X(1)], "equal: C3"),
    ("fcom", [X(0), NEG_ZERO], "+0 equals -0"),
    ("fcom", [QNAN, X(1)], "a quiet NaN: unordered, IE"),
    ("fcom", [LEAST_DENORMAL, X(1)], "a denormal: DE"),
    ("fcom", [UNNORMAL, X(1)], "an unnormal: IE, unordered"),
    ("fcomp", [X(1), X(2)], "below, one popped"),
    ("fcompp", [X(1), X(2)], "below, both popped"),
    ("fucom", [QNAN, X(1)], "a quiet NaN: unordered, nothing raised"),
    ("fucom", [SNAN, X(1)], "a signalling NaN: IE"),
    ("fucomi", [X(1), X(2)], "below"),
    ("fucomi", [QNAN, X(1)], "a quiet NaN: unordered, nothing raised"),
    ("fucomi", [X(1), SNAN], "a signalling NaN: IE"),
    ("ftst", [X(-1)], "below 0: C0"),
    ("ftst", [NEG_ZERO], "-0: equal, C3"),
    ("ftst", [X(1)], "above 0"),
    ("ftst", [QNAN], "a NaN: unordered, IE"),
    ("ftst", [LEAST_DENORMAL], "a denormal: DE"),
]

EXAMINE = [
    ("fxam", [X(0)], "+0: C3"),
    ("fxam", [X(-1)], "-1: normal, C2, the sign in C1"),
    ("fxam", [INF], "inf: C2 C0"),
    ("fxam", [NEG_INF], "-inf"),
    ("fxam", [QNAN], "a NaN: C0"),
    ("fxam", [SNAN], "a signalling NaN: C0"),
    ("fxam", [LEAST_DENORMAL], "a denormal: C3 C2"),
    ("fxam", [PSEUDO_DENORMAL], "a pseudo-denormal: a denormal"),
    ("fxam", [UNNORMAL], "an unnormal: unsupported, none"),
    ("fxam", [PSEUDO_INFINITY], "a pseudo-infinity: unsupported"),
    ("fxam", [PSEUDO_NAN], "a pseudo-NaN: unsupported"),
    ("fxam", [X(1)], "the empty register: C3 C0", {"depth": 0}),
]

STACK_AND_ENVIRONMENT = [
    ("fxch", [X(1), X(2)], "exchanged"),
    ("ffree", [X(1), X(2)], "ST(1) freed: its tag empty"),
    ("fnstenv", [X(1), X(0)], "tags: valid, zero"),
    ("fnstenv", [INF, LEAST_DENORMAL], "tags: special, special"),
    ("fnstenv", [QNAN, UNNORMAL], "tags: a NaN and an unnormal special"),
    ("fldcw", [0x0000], "bit 6 reads as 1"),
    ("fldcw", [0xFFFF], "bits 7, 13, 14, 15 read as 0"),
    ("fldcw", [0x0C7F], "rounding towards zero, 24 bits"),
    ("fldl2t", [], "log2 10"),
    ("fldlg2", [], "log10 2"),
    ("fldln2", [], "ln 2"),
]

# The unsupported encodings and the pseudo-denormal as operands of every arithmetic,
# transcendental and store instruction (FXAM's are above).
UNSUPPORTED = [
    ("fadd", [UNNORMAL, X(1)], "an unnormal: IE, the indefinite"),
    ("fadd", [X(1), PSEUDO_INFINITY], "a pseudo-infinity: IE"),
    ("fadd", [PSEUDO_NAN, QNAN], "a pseudo-NaN: IE, even beside a NaN"),
    ("fadd", [PSEUDO_DENORMAL, X(1)], "a pseudo-denormal: a denormal, DE"),
    ("fsub", [X(1), UNNORMAL], "an unnormal: IE"),
    ("fmul", [UNNORMAL, X(1)], "an unnormal: IE"),
    ("fmul", [PSEUDO_DENORMAL, X(1)], "a pseudo-denormal: DE, exponent 1"),
    ("fdiv", [X(1), PSEUDO_INFINITY], "a pseudo-infinity: IE"),
    ("fsqrt", [UNNORMAL], "an unnormal: IE"),
    ("fsqrt", [PSEUDO_DENORMAL], "a pseudo-denormal: DE"),
    ("frndint", [UNNORMAL], "an unnormal: IE"),
    ("fscale", [UNNORMAL, X(1)], "an unnormal: IE"),
    ("fptan", [UNNORMAL], "an unnormal: IE"),
    ("fpatan", [UNNORMAL, X(1)], "an unnormal: IE"),
    ("fyl2x", [X(1), UNNORMAL], "an unnormal: IE"),
    ("f2xm1", [UNNORMAL], "an unnormal: IE"),
    ("f2xm1", [PSEUDO_DENORMAL], "a pseudo-denormal: DE"),
    ("fstp m32", [UNNORMAL], "an unnormal: IE, the indefinite"),
    ("fstp m32", [PSEUDO_DENORMAL], "a pseudo-denormal: 0, UE PE, no DE"),
    ("fstp m64", [PSEUDO_NAN], "a pseudo-NaN: IE"),
    ("fchs", [UNNORMAL], "an unnormal: the sign alone, nothing raised"),
]

ROWS = (trigonometric_rows("fsin") + trigonometric_rows("fcos") + trigonometric_rows("fsincos") +
        LOG_PLUS_ONE + REMAINDER_NEAREST + EXTRACT + SCALE + INTEGERS + COMPARISONS + EXAMINE +
        STACK_AND_ENVIRONMENT + UNSUPPORTED)
