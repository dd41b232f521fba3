"""The probes' view of the operations: an 80-bit pattern as a Value, and the steps an
operation takes whose operands the probe table traces (x87model/machine.py runs the
instructions themselves).

An 80-bit pattern is the integer sign-exponent << 64 | significand (the FSTP m80 layout read
as one number).
"""
from contextlib import contextmanager

from . import arithmetic as unit
from . import operations
from .extended import EXTENDED, decode


def value_of(bits):
    """The working-format Value of an 80-bit pattern."""
    return decode(EXTENDED, bits)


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

