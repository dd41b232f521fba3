"""The unit's instructions on bit patterns, one call each, as the instruction probes run them.

An 80-bit pattern is the integer sign-exponent << 64 | significand (the FSTP m80 layout read
as one number); Single and Double patterns are the stored bits. Each function returns what
the instruction leaves: a pattern, a (pattern, C2) pair for FPREM, (y, x) for FPTAN and the
EFLAGS bits for FCOMI.
"""
from contextlib import contextmanager

from . import arithmetic as unit
from . import operations
from .constants import LOG2E64, PI64
from .extended import (DEFAULT_NAN, EXTENDED, ONE, ZERO, decode, deliver, encode, finite,
                       floor_log2, power_of_two)

CARRY, PARITY, ZERO_FLAG = 0x01, 0x02, 0x04  # CF, PF, ZF as the probe table holds them
RESET_CONTROL_WORD = 0x037F  # 64-bit precision, round to nearest, every exception masked
# Below this exponent gap one FPREM step finishes the remainder.
COMPLETE_GAP = 64


def value_of(bits):
    """The working-format Value of an 80-bit pattern."""
    return decode(EXTENDED, bits)


def bits_of(value):
    """The 80-bit pattern of a working-format Value."""
    return encode(EXTENDED, value)


def load(fmt, bits):
    """FLD m32 or m64: the value exactly; a signalling NaN comes back quiet."""
    return bits_of(unit.quiet(decode(fmt, bits)))


def store(fmt, bits):
    """FSTP m32 or m64: rounded to nearest even in the format's range; a NaN made quiet
    keeps its sign and its leading fraction bits."""
    return encode(fmt, deliver(fmt, unit.quiet(value_of(bits))))


def remainder_step(a, divisor):
    """One FPREM step on Values: (result, C2). With the exponents D apart and D at least 64,
    the step is partial: it reduces a modulo divisor x 2^(D - N), N = 32 + D mod 32, the
    32 to 63 binades a step the x87 takes off, and sets C2."""
    if unit.has_nan(a, divisor):
        return unit.propagate_nan(a, divisor), False
    if a.is_infinite() or divisor.is_zero():
        return DEFAULT_NAN, False
    if divisor.is_infinite() or a.is_zero():
        return a, False
    gap = floor_log2(a.magnitude) - floor_log2(divisor.magnitude)
    if gap < COMPLETE_GAP:
        return unit.remainder(a, divisor), False
    step = divisor.magnitude * power_of_two(gap - (32 + gap % 32))
    quotient = int(a.magnitude / step)
    return finite(a.magnitude - quotient * step, a.negative), True


def repeated_remainder(a, divisor, most_steps):
    """FPREM while C2 stays set, at most most_steps times: (result, C2, steps taken)."""
    steps, incomplete = 0, True
    while incomplete and steps < most_steps:
        a, incomplete = remainder_step(a, divisor)
        steps += 1
    return a, incomplete, steps


def compare_flags(a, b):
    """FCOMI: none above, CF below, ZF equal, all three unordered."""
    if unit.has_nan(a, b):
        return CARRY | PARITY | ZERO_FLAG
    if unit.is_equal(a, b):
        return ZERO_FLAG
    return 0 if unit.is_above(a, b) else CARRY


CONSTANTS = {"fldpi": PI64, "fldl2e": LOG2E64, "fld1": ONE, "fldz": ZERO}


def load_constant(mnemonic):
    return bits_of(CONSTANTS[mnemonic])


# The steps the operations take whose operands the probes trace, by probe mnemonic.
TRACED = {"fptan": (operations, "partial_tangent"), "fpatan": (operations, "partial_arctangent"),
          "fyl2x": (operations, "y_log2_x"), "f2xm1": (operations, "two_to_x_minus_one"),
          "fprem": (unit, "remainder")}


@contextmanager
def tracing_steps():
    """Within the block, every traced step an operation takes appends (mnemonic, operand
    Values) to the list it yields."""
    calls = []
    originals = {mnemonic: getattr(module, name) for mnemonic, (module, name) in TRACED.items()}

    def recorder(mnemonic, step):
        def recorded(*operands):
            calls.append((mnemonic, operands))
            return step(*operands)
        return recorded

    for mnemonic, (module, name) in TRACED.items():
        setattr(module, name, recorder(mnemonic, originals[mnemonic]))
    try:
        yield calls
    finally:
        for mnemonic, (module, name) in TRACED.items():
            setattr(module, name, originals[mnemonic])

