"""The x87's status and control words, bit by bit (src/base/x87_words.h holds the same).

An instruction of the model returns what it raised as a set of status bits: the exception
flags (answered as the x87 answers them masked), C1 as the round-up indicator or for a
stack overflow, and C0 to C3 where the instruction sets them.
"""
IE, DE, ZE, OE, UE, PE = 0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020
EXCEPTIONS = 0x003F
SF = 0x0040  # stack fault, with IE
C0, C1, C2, C3 = 0x0100, 0x0200, 0x0400, 0x4000
CONDITIONS = C0 | C1 | C2 | C3

RESET_CONTROL = 0x037F  # FNINIT: 64-bit precision, round to nearest, every exception masked
PRECISION_FIELD, ROUNDING_FIELD = 0x0300, 0x0C00
PRECISION_BITS = {0x0000: 24, 0x0100: 64, 0x0200: 53, 0x0300: 64}  # 01 is reserved: 64 here
NEAREST, DOWN, UP, TOWARD_ZERO = "nearest", "down", "up", "toward zero"
ROUNDINGS = {0x0000: NEAREST, 0x0400: DOWN, 0x0800: UP, 0x0C00: TOWARD_ZERO}

# The letters a report writes for the bits, in its order.
LETTERS = [(IE, "IE"), (DE, "DE"), (ZE, "ZE"), (OE, "OE"), (UE, "UE"), (PE, "PE"), (SF, "SF"),
           (C0, "C0"), (C1, "C1"), (C2, "C2"), (C3, "C3")]


def precision_bits(control):
    """The significand bits FADD, FSUB, FMUL, FDIV and FSQRT round to under control."""
    return PRECISION_BITS[control & PRECISION_FIELD]


def rounding(control):
    """The rounding control's direction under control."""
    return ROUNDINGS[control & ROUNDING_FIELD]
