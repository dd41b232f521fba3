#!/usr/bin/env python3
"""The instruction probe table, computed from its rows by the exact model in x87model/.

Each row (tools/instruction_probe_rows.py) names an instruction, its operands (80-bit
values written as exact rationals, or patterns) and what the probe is there for. The
expected result is the model's: the correctly rounded result for every rounding
instruction, the four primitives included. Each row also states what it accepts beyond that
result (acceptance() below), by the rule the x87 gives its makers: a primitive in its range
may be either 80-bit neighbour, as real units differ in the last bit; a partial FPREM step
may develop any number of quotient bits from 32 to 63; a primitive beyond the range the
manuals define for it may give anything, so long as it finishes.
Besides the written rows, the generator adds the operands that the edge cases of the
operations (tools/float_cases.py) pass to the primitives and to the reduction's remainder.

    instruction_probes.py --write    regenerate src/probes/probe_table.cc
    instruction_probes.py --check    recompute every row, fail on any difference with that file
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import float_cases  # noqa: E402
import generated_file  # noqa: E402
from instruction_probe_rows import ROWS  # noqa: E402
from x87model import arithmetic as unit  # noqa: E402
from x87model import evaluate, instructions, primitives  # noqa: E402
from x87model.constants import PI64  # noqa: E402
from x87model.extended import DOUBLE, EXTENDED, SINGLE, encode  # noqa: E402

TABLE_PATH = generated_file.ROOT / "src" / "probes" / "probe_table.cc"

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


PRIMITIVES = ("fptan", "fpatan", "fyl2x", "f2xm1")


def beyond_range(mnemonic, value):
    """True for a finite operand beyond the range the manuals define a primitive on: FPTAN's
    0 <= t <= pi / 4 (Pi64 / 4 here, which the operations reduce into), F2XM1's |x| <= 1."""
    if value.is_nan() or value.is_infinite() or value.is_zero():
        return False
    if mnemonic == "fptan":
        return value.negative or value.magnitude > PI64.magnitude / 4
    return mnemonic == "f2xm1" and value.magnitude > 1


def acceptance(mnemonic, operands, expected):
    """The C++ Acceptance of a row: what it passes beyond its expected result."""
    if mnemonic == "fprem" and expected[2]:
        return "AnyPartialStep"  # C2 set: a partial step, whose size is the maker's
    if mnemonic in PRIMITIVES:
        values = [instructions.value_of(bits) for bits in operands]
        return "AnyResult" if beyond_range(mnemonic, values[0]) else "EitherNeighbour"
    return "ExpectedOnly"


def operand_key(mnemonic, operands):
    formats = INSTRUCTIONS[mnemonic][1]
    return (mnemonic, tuple(pattern_text(b, f) for b, f in zip(operands, formats)))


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


def row_text(row):
    """The C++ initializer of one row, in three lines."""
    mnemonic, operands, note = row
    enumerator, formats = INSTRUCTIONS[mnemonic]
    assert len(operands) == len(formats), row
    assert '"' not in note and "\\" not in note, note
    expected = expected_result(mnemonic, operands)
    padded = list(operands) + [0] * (2 - len(operands))
    return ("    {Instruction::%s, %s, %s,\n     %s,\n     Acceptance::%s, \"%s\"},\n"
            % (enumerator, extended_literal(padded[0]), extended_literal(padded[1]),
               result_literal(*expected), acceptance(mnemonic, operands, expected), note))


COMMENT = """\
// The instruction probe table. Generated by tools/instruction_probes.py from its rows and
// the instructions' rules in exact arithmetic; do not edit: change the rows there and run
//   python3 tools/instruction_probes.py --write
// The probe_table test fails when this file and the generator disagree.
"""


def table_text():
    return generated_file.span_table(COMMENT, "probes/instruction_probe.h", "InstructionProbe",
                                     "kProbes", "InstructionProbes",
                                     "".join(row_text(row) for row in all_rows()))


def check():
    """Recomputes the table; returns the process status."""
    if not generated_file.matches(TABLE_PATH, table_text(), "instruction_probes.py"):
        return 1
    print("%d probes: the table matches" % len(all_rows()))
    return 0


def write():
    generated_file.write(TABLE_PATH, table_text())
    return 0


def main(arguments):
    return generated_file.run_command(arguments, {"--write": write, "--check": check}, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
