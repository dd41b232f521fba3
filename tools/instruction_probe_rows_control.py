"""The probe rows of the control word and the status word: the five instructions precision
control rounds, at 24 and 53 bits (halfway and sticky cases at each width, the largest value
of each and the denormals it keeps), the instructions rounding control rounds, in each of its
three other directions (the overflow and underflow thresholds among them), the instructions
that ignore precision control, the stack's faults, and an unmasked exception trapping at
FWAIT. A row's name is its mnemonic and the control word's fields: "fadd/pc24".
"""
from fractions import Fraction

from instruction_probe_rows import H, LARGEST, LEAST_DENORMAL, LEAST_NORMAL, P, X


def largest(bits):
    """The largest finite value that keeps bits significand bits."""
    return X((2 - P(1 - bits)) * P(16383))


def precision_rows(bits):
    """The rows of FADD, FSUB, FMUL, FDIV and FSQRT at bits significand bits."""
    pc, ulp, half = "/pc%d" % bits, P(1 - bits), P(-bits)
    h = bits // 2  # (1 + 2^-h)(1 + 2^-(bits - h)) has a tie at 2^-bits
    denormal = P(-16385)  # its leading bit four places below the least normal's
    rows = [
        ("fadd" + pc, [X(1), X(half)], "halfway: to the even 1"),
        ("fadd" + pc, [X(1 + ulp), X(half)], "halfway from an odd significand: up"),
        ("fadd" + pc, [X(1), X(half + P(-63))], "just above halfway (sticky): up"),
        ("fadd" + pc, [X(1), X(half - P(-63))], "just below halfway: down"),
        ("fadd" + pc, [X(-1), X(-half - P(-63))], "just above halfway, negative"),
        ("fadd" + pc, [X(1), X(P(-63))], "a bit that 64 bits keep: gone"),
        ("fadd" + pc, [largest(bits), X(P(16383 - bits))], "halfway above the largest: an infinity"),
        ("fadd" + pc, [largest(bits), X(P(16382 - bits))], "a quarter above the largest: it"),
        ("fadd" + pc, [X(denormal), X(denormal * P(4 - bits))],
         "a denormal keeps the places a normal keeps: exact"),
        ("fadd" + pc, [X(denormal), X(denormal * P(3 - bits))],
         "a denormal halfway at those places: to even"),
        ("fsub" + pc, [X(1), X(P(-1 - bits))], "halfway below 1: to the even 1"),
        ("fsub" + pc, [X(1), X(P(-1 - bits) + P(-63))], "just past halfway below 1: down"),
        ("fsub" + pc, [X(1 + P(-40)), X(1)], "cancellation: exact at any width"),
        ("fmul" + pc, [X(1 + P(-h)), X(1 + P(h - bits))], "halfway: to the even below"),
        ("fmul" + pc, [X(1 + P(-h)), X(1 + 3 * P(h - bits))], "past halfway: up"),
        ("fmul" + pc, [X(P(16383)), X(2 - ulp)], "the largest, exact"),
        ("fmul" + pc, [X(P(16383)), X(2 - half)], "halfway above the largest: an infinity"),
        ("fmul" + pc, [LEAST_NORMAL, X(Fraction(1, 8) * (1 + P(3 - bits)))],
         "a denormal halfway at the places a normal keeps"),
        ("fdiv" + pc, [X(1), X(3)], "1 / 3"),
        ("fdiv" + pc, [X(2), X(3)], "2 / 3"),
        ("fdiv" + pc, [X(1), X(1 + ulp)], "below 1: rounded at the width"),
        ("fdiv" + pc, [LARGEST, X(Fraction(1, 2))], "beyond the range: an infinity"),
        ("fdiv" + pc, [LEAST_NORMAL, X(3)], "a denormal quotient, rounded at the width"),
        ("fsqrt" + pc, [X(2)], "the square root of 2"),
        ("fsqrt" + pc, [X((1 + P(-31)) ** 2)], "a root exact at 64 bits"),
        ("fsqrt" + pc, [LARGEST], "the largest"),
        ("fsqrt" + pc, [LEAST_DENORMAL], "the least denormal"),
    ]
    return rows


# The instructions precision control does not reach, at 24 bits: an emulator that narrows
# them is wrong.
IGNORED = [
    ("frndint/pc24", [X(P(40) + Fraction(3, 2))], "FRNDINT keeps 64 bits: 2^40 + 2"),
    ("fscale/pc24", [X(1 + P(-40)), X(1)], "FSCALE keeps 64 bits"),
    ("fprem/pc24", [X(P(40) + 1), X(3)], "FPREM is exact"),
    ("fsin/pc24", [X(1)], "FSIN keeps 64 bits"),
    ("fcos/pc24", [X(1)], "FCOS keeps 64 bits"),
    ("f2xm1/pc24", [X(Fraction(1, 2))], "F2XM1 keeps 64 bits"),
    ("fyl2x/pc24", [X(1), X(3)], "FYL2X keeps 64 bits"),
    ("fldpi/pc24", [], "the constants keep 64 bits"),
    ("fstp m64/pc24", [X(1 + P(-40))], "a store rounds to its format alone"),
]

TINY = X(P(-65))  # below half a unit of 1 in every direction's rounding


def rounding_rows(rc):
    """The rows of the instructions rounding control rounds, in direction rc."""
    suffix = "/rc-" + rc
    return [
        ("fadd" + suffix, [X(1), TINY], "a sticky bit above 1"),
        ("fadd" + suffix, [X(-1), X(-P(-65))], "a sticky bit below -1"),
        ("fadd" + suffix, [X(1), X(-1)], "x + -x: +0, or -0 rounding down"),
        ("fadd" + suffix, [LARGEST, LARGEST], "overflow: an infinity or the largest"),
        ("fadd" + suffix, [H("FFFE:FFFFFFFFFFFFFFFF"), H("FFFE:FFFFFFFFFFFFFFFF")],
         "negative overflow"),
        ("fmul" + suffix, [X(1 + P(-63)), X(1 + P(-63))], "a sticky product"),
        ("fmul" + suffix, [X(-1 - P(-63)), X(1 + P(-63))], "a sticky product, negative"),
        ("fmul" + suffix, [LEAST_NORMAL, X(P(-64) * 3 / 2)], "underflow: the least denormal or 0"),
        ("fmul" + suffix, [X(-P(-16382)), X(P(-64) * 3 / 2)], "underflow, negative"),
        ("fdiv" + suffix, [X(1), X(3)], "1 / 3"),
        ("fdiv" + suffix, [X(-1), X(3)], "-1 / 3"),
        ("fsqrt" + suffix, [X(2)], "the square root of 2"),
        ("fsqrt" + suffix, [X(3)], "the square root of 3"),
        ("frndint" + suffix, [X(Fraction(1, 4))], "1/4"),
        ("frndint" + suffix, [X(Fraction(-1, 4))], "-1/4"),
        ("frndint" + suffix, [X(Fraction(5, 2))], "5/2"),
        ("frndint" + suffix, [X(Fraction(-5, 2))], "-5/2"),
        ("fistp m32" + suffix, [X(Fraction(5, 2))], "5/2"),
        ("fistp m32" + suffix, [X(Fraction(-5, 2))], "-5/2"),
        ("fistp m32" + suffix, [X(P(31) - Fraction(1, 2))], "2^31 - 1/2: up beyond the format"),
        ("fistp m32" + suffix, [X(-P(31) - Fraction(1, 2))], "-2^31 - 1/2: down beyond it"),
        ("fstp m32" + suffix, [X(1 + P(-30))], "just above 1"),
        ("fstp m32" + suffix, [X(-1 - P(-30))], "just below -1"),
        ("fstp m32" + suffix, [X(P(128))], "beyond the range: an infinity or the largest"),
        ("fstp m32" + suffix, [X(P(-160))], "below the range: the least subnormal or 0"),
        ("fstp m32" + suffix, [X(-P(-160))], "below the range, negative"),
        ("fstp m64" + suffix, [X(1 + P(-60))], "just above 1"),
        ("fstp m64" + suffix, [X(-1 - P(-60))], "just below -1"),
        ("fstp m64" + suffix, [X(P(1024))], "beyond the range: an infinity or the largest"),
        ("fstp m64" + suffix, [X(P(-1100))], "below the range: the least subnormal or 0"),
        ("fbstp" + suffix, [X(Fraction(15, 2))], "15/2"),
        ("fbstp" + suffix, [X(Fraction(-15, 2))], "-15/2"),
        ("fldpi" + suffix, [], "Pi64 rounded by the control"),
        ("fldl2e" + suffix, [], "Log2e64 rounded by the control"),
        ("fldl2t" + suffix, [], "log2 10 rounded by the control"),
        ("fldlg2" + suffix, [], "log10 2 rounded by the control"),
        ("fldln2" + suffix, [], "ln 2 rounded by the control"),
    ]


# The stack's faults: a read of an empty register, a push onto a full stack.
STACK = [
    ("fadd", [X(1), X(2)], "ST(1) empty: IE SF, C1 clear, the indefinite", {"depth": 1}),
    ("fld1", [], "onto a full stack: IE SF, C1 set, the indefinite", {"depth": 8}),
    ("fxch", [X(1), X(2)], "ST(1) empty: the indefinite exchanged", {"depth": 1}),
    ("fstp m32", [X(1)], "ST(0) empty: the indefinite stored", {"depth": 0}),
    ("fistp m16", [X(1)], "ST(0) empty: the integer indefinite", {"depth": 0}),
    ("fxtract", [X(10)], "ST(0) empty: the indefinite twice", {"depth": 0}),
    ("fsincos", [X(1)], "onto a full stack: the indefinite twice", {"depth": 8}),
]

# One exception unmasked at a time, raised by FDIV: FWAIT traps (SIGFPE); and all masked.
TRAPS = [
    ("fwait", [X(0), X(0)], "IE unmasked: 0 / 0 traps", {"control": 0x037E}),
    ("fwait", [LEAST_DENORMAL, X(1)], "DE unmasked: a denormal operand traps", {"control": 0x037D}),
    ("fwait", [X(1), X(0)], "ZE unmasked: 1 / 0 traps", {"control": 0x037B}),
    ("fwait", [LARGEST, X(Fraction(1, 2))], "OE unmasked: an overflow traps", {"control": 0x0377}),
    ("fwait", [LEAST_NORMAL, X(3)], "UE unmasked: a tiny quotient traps", {"control": 0x036F}),
    ("fwait", [X(1), X(3)], "PE unmasked: 1 / 3 traps", {"control": 0x035F}),
    ("fwait", [X(1), X(3)], "IE unmasked: a stack fault traps", {"control": 0x037E, "depth": 1}),
    ("fwait", [X(1), X(3)], "every exception masked: no trap"),
]

ROWS = (precision_rows(24) + precision_rows(53) + IGNORED + rounding_rows("up") +
        rounding_rows("down") + rounding_rows("chop") + STACK + TRAPS)
