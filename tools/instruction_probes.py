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
import instruction_probe_matrix  # noqa: E402
import instruction_probe_rows  # noqa: E402
import instruction_probe_rows_control  # noqa: E402
import instruction_probe_rows_more  # noqa: E402
from x87model import arithmetic as exact  # noqa: E402
from x87model import evaluate, instructions, machine, status  # noqa: E402
from x87model.constants import PI64  # noqa: E402
from x87model.extended import EXTENDED, QUIET_BIT, encode, finite, power_of_two  # noqa: E402

TABLE_PATH = generated_file.ROOT / "src" / "probes" / "probe_table.cc"

M80, M80_REVERSED = "M80", "M80Reversed"  # on the stack: a on top, or b on top
# mnemonic: (the C++ Instruction, its operand form, its result form, the status bits a probe
# compares, as src/probes/instruction_shapes.cc holds them)
FLAGS = status.EXCEPTIONS | status.SF
WITH_C1 = FLAGS | status.C1
WITH_C2 = WITH_C1 | status.C2
CODES = WITH_C1 | status.CONDITIONS
INSTRUCTIONS = {
    "fld m32": ("LoadSingle", "M32", "M80", WITH_C1),
    "fld m64": ("LoadDouble", "M64", "M80", WITH_C1),
    "fstp m32": ("StoreSingle", M80, "M32", WITH_C1),
    "fstp m64": ("StoreDouble", M80, "M64", WITH_C1),
    "fadd": ("Add", M80, "M80", WITH_C1),
    "fsub": ("Subtract", M80, "M80", WITH_C1),
    "fmul": ("Multiply", M80, "M80", WITH_C1),
    "fdiv": ("Divide", M80, "M80", WITH_C1),
    "fsqrt": ("SquareRoot", M80, "M80", WITH_C1),
    "fchs": ("ChangeSign", M80, "M80", WITH_C1),
    "fabs": ("Absolute", M80, "M80", WITH_C1),
    "fprem": ("PartialRemainder", M80, "M80", CODES),
    "fprem loop": ("RepeatedRemainder", M80, "M80", CODES),
    "frndint": ("RoundToInteger", M80, "M80", WITH_C1),
    "fscale": ("Scale", M80, "M80", WITH_C1),
    "fptan": ("PartialTangent", M80, "Pair", WITH_C2),
    "fpatan": ("PartialArctangent", M80_REVERSED, "M80", WITH_C1),
    "fyl2x": ("YLog2X", M80_REVERSED, "M80", WITH_C1),
    "f2xm1": ("TwoToXMinusOne", M80, "M80", WITH_C1),
    "fldpi": ("LoadPi", None, "M80", WITH_C1),
    "fldl2e": ("LoadLog2e", None, "M80", WITH_C1),
    "fld1": ("LoadOne", None, "M80", WITH_C1),
    "fldz": ("LoadZero", None, "M80", WITH_C1),
    "fcomi": ("Compare", M80, "Flags", WITH_C1),
    "fnstcw": ("ResetControlWord", None, "ControlWord", FLAGS),
    "fsin": ("Sine", M80, "M80", WITH_C2),
    "fcos": ("Cosine", M80, "M80", WITH_C2),
    "fsincos": ("SineCosine", M80, "Pair", WITH_C2),
    "fyl2xp1": ("YLog2XPlusOne", M80_REVERSED, "M80", WITH_C1),
    "fprem1": ("PartialRemainderNearest", M80, "M80", CODES),
    "fxtract": ("Extract", M80, "Pair", WITH_C1),
    "fild m16": ("LoadInteger16", "Int16", "M80", WITH_C1),
    "fild m32": ("LoadInteger32", "Int32", "M80", WITH_C1),
    "fild m64": ("LoadInteger64", "Int64", "M80", WITH_C1),
    "fist m16": ("StoreInteger16", M80, "Int16", WITH_C1),
    "fist m32": ("StoreInteger32", M80, "Int32", WITH_C1),
    "fistp m16": ("StoreInteger16Pop", M80, "Int16", WITH_C1),
    "fistp m32": ("StoreInteger32Pop", M80, "Int32", WITH_C1),
    "fistp m64": ("StoreInteger64Pop", M80, "Int64", WITH_C1),
    "fisttp m16": ("StoreTruncated16", M80, "Int16", WITH_C1),
    "fisttp m32": ("StoreTruncated32", M80, "Int32", WITH_C1),
    "fisttp m64": ("StoreTruncated64", M80, "Int64", WITH_C1),
    "fbld": ("LoadPackedDecimal", "Packed", "M80", WITH_C1),
    "fbstp": ("StorePackedDecimal", M80, "Packed", WITH_C1),
    "fldl2t": ("LoadLog2Ten", None, "M80", WITH_C1),
    "fldlg2": ("LoadLog10Two", None, "M80", WITH_C1),
    "fldln2": ("LoadLnTwo", None, "M80", WITH_C1),
    "fcom": ("CompareStatus", M80, "Status", CODES),
    "fcomp": ("ComparePop", M80, "Tags", CODES),
    "fcompp": ("ComparePopTwice", M80, "Tags", CODES),
    "fucom": ("CompareQuiet", M80, "Status", CODES),
    "fucomi": ("CompareQuietFlags", M80, "Flags", WITH_C1),
    "ftst": ("Test", M80, "Status", CODES),
    "fxam": ("Examine", M80, "Status", CODES),
    "fxch": ("Exchange", M80, "Pair", WITH_C1),
    "ffree": ("Free", M80, "Tags", FLAGS),
    "fnstenv": ("StoreTagWord", M80, "TagWord", FLAGS),
    "fldcw": ("LoadControlWord", "ControlWord", "ControlWord", FLAGS),
    "fwait": ("DivideAndWait", M80, "M80", WITH_C1),
}
# How many operands each instruction takes (the rest of the stack a probe's depth says).
OPERAND_COUNTS = {mnemonic: 2 for mnemonic in (
    "fadd", "fsub", "fmul", "fdiv", "fprem", "fprem loop", "fscale", "fpatan", "fyl2x",
    "fcomi", "fyl2xp1", "fprem1", "fcom", "fcomp", "fcompp", "fucom", "fucomi", "fxch",
    "ffree", "fnstenv", "fwait")}
for mnemonic, (_, operand_form, _, _) in INSTRUCTIONS.items():
    OPERAND_COUNTS.setdefault(mnemonic, 0 if operand_form is None else 1)
NARROW_DIGITS = {"M32": 8, "M64": 16, "Int16": 4, "Int32": 8, "Int64": 16, "ControlWord": 4,
                 "Packed": 20}

# The control words a row's name gives after its mnemonic.
SUFFIXES = {"pc24": (status.PRECISION_FIELD, 0x0000), "pc53": (status.PRECISION_FIELD, 0x0200),
            "rc-up": (status.ROUNDING_FIELD, 0x0800), "rc-down": (status.ROUNDING_FIELD, 0x0400),
            "rc-chop": (status.ROUNDING_FIELD, 0x0C00)}
OPERANDS_ONLY = 0xFF  # kOperandsOnly: the stack holds the operands alone
CONTROL_ORDER = ["", "pc24", "pc53", "rc-up", "rc-down", "rc-chop"]


def parse_name(name):
    """(mnemonic, control word) of a row's name, "fadd/pc24"."""
    mnemonic, *suffixes = name.split("/")
    control = status.RESET_CONTROL
    for suffix in suffixes:
        field, value = SUFFIXES[suffix]
        control = control & ~field | value
    return mnemonic, control


def pattern_text(bits, form):
    if form in NARROW_DIGITS:
        return "%0*X" % (NARROW_DIGITS[form], bits)
    return "%04X:%016X" % (bits >> 64, bits & (1 << 64) - 1)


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
                if not exact.is_above(values[0], values[1]):
                    continue  # nothing to take off: the loop's first step ends it
                mnemonic = "fprem loop"
            if any(v.is_nan() for v in values):
                continue
            note = "edge case: %s (%s)" % (name, precision)
            rows.append((mnemonic, [encode(EXTENDED, v) for v in values], note))
    return rows


def row_options(row):
    return row[3] if len(row) > 3 else {}


def start_of(mnemonic, operands, options):
    """(stack, memory) a row starts from: its operands where its instruction takes them,
    1.0 below them down to the depth its options give."""
    _, operand_form, _, _ = INSTRUCTIONS[mnemonic]
    if operand_form in (M80, M80_REVERSED):
        stack = list(operands)
        if operand_form == M80_REVERSED and len(stack) == 2:
            stack.reverse()
        memory = 0
    else:
        stack, memory = [], operands[0] if operands else 0
    depth = options.get("depth", len(stack))
    stack = (stack + [encode(EXTENDED, finite(1))] * 8)[:depth]
    return stack, memory, depth


def expected_result(mnemonic, control, operands, options):
    """(value, second, status, flags) as the C++ ProbeResult holds them, from the machine."""
    stack, memory, _ = start_of(mnemonic, operands, options)
    m = machine.run(mnemonic, control, stack, memory)
    _, _, result_form, mask = INSTRUCTIONS[mnemonic]
    status_bits = m.status & mask
    st = [m.bits(i) or 0 for i in (0, 1)]
    if result_form == "M80":
        return st[0], 0, status_bits, 0
    if result_form == "Pair":
        return st[1], st[0], status_bits, 0
    if result_form == "Flags":
        return 0, 0, status_bits, m.eflags
    if result_form == "Status":
        return 0, 0, status_bits, 0
    if result_form == "Tags":
        return 0, m.tag_word(), status_bits, 0
    return m.memory, 0, status_bits, 0


PRIMITIVES = ("fptan", "fpatan", "fyl2x", "f2xm1", "fsin", "fcos", "fsincos", "fyl2xp1")
RANGE_END = power_of_two(63)


def beyond_range(mnemonic, value):
    """True for an operand beyond the range the manuals define a primitive on: FPTAN's
    0 <= t <= pi / 4 (Pi64 / 4 here, which the operations reduce into), F2XM1's |x| <= 1,
    FYL2XP1's |x| < 1 - sqrt(2) / 2 (infinities included)."""
    if mnemonic == "fyl2xp1":
        return value.is_infinite() or (value.kind == "finite" and
                                       value.magnitude > machine.LOG_PLUS_ONE_RANGE_END)
    if value.kind != "finite" or value.is_zero():
        return False
    if mnemonic == "fptan":
        return value.negative or value.magnitude > PI64.magnitude / 4
    return mnemonic == "f2xm1" and value.magnitude > 1


# The instructions whose result is one of their two operands' NaNs when both are NaNs.
NAN_OF_TWO = ("fadd", "fsub", "fmul", "fdiv", "fprem", "fprem loop", "fprem1", "fscale",
              "fpatan", "fyl2x", "fyl2xp1", "fwait")


def nans_apart_in_sign_alone(operands):
    """True for two NaNs whose quiet patterns differ in the sign alone, of which the manuals
    name neither as the result."""
    if len(operands) != 2:
        return False
    values = [instructions.value_of(bits) for bits in operands]
    if not all(v.is_nan() for v in values):
        return False
    quiet = [v.significand | QUIET_BIT for v in values]
    return quiet[0] == quiet[1] and values[0].negative != values[1].negative


def acceptance(mnemonic, control, operands, expected):
    """The C++ Acceptance of a row: what it passes beyond its expected result."""
    if mnemonic in NAN_OF_TWO and nans_apart_in_sign_alone(operands):
        return "EitherNanSign"
    if mnemonic in ("fprem", "fprem1") and expected[2] & status.C2:
        return "AnyPartialStep"  # C2 set: a partial step, whose size is the maker's
    if mnemonic == "fwait" and control & status.EXCEPTIONS != status.EXCEPTIONS:
        return "Trap"
    if mnemonic in PRIMITIVES:
        values = [instructions.value_of(bits) for bits in operands]
        argument = values[1] if mnemonic == "fyl2xp1" else values[0]
        if mnemonic in ("fptan", "fsin", "fcos", "fsincos") and \
                argument.kind == "finite" and argument.magnitude >= RANGE_END:
            return "ExpectedOnly"  # C2: the operand left alone
        return "AnyResult" if beyond_range(mnemonic, argument) else "EitherNeighbour"
    return "ExpectedOnly"


def operand_key(row):
    mnemonic, operands, _ = row[:3]
    form = INSTRUCTIONS[parse_name(mnemonic)[0]][1]
    return (mnemonic, tuple(pattern_text(b, form) for b in operands),
            row_options(row).get("depth"), row_options(row).get("control"))


def extended_literal(bits):
    return "{0x%016X, 0x%04X}" % (bits & (1 << 64) - 1, bits >> 64)


def result_literal(value, second, status_bits, flags):
    return "{%s, %s, 0x%04X, 0x%02X}" % (extended_literal(value), extended_literal(second),
                                          status_bits, flags)


_EXPECTED = {}


def expected_of_row(row):
    """The expected result of a row, (value, second, status, flags), computed once."""
    name, operands = row[:2]
    options = row_options(row)
    mnemonic, control = parse_name(name)
    control = options.get("control", control)
    key = (operand_key(row), control)
    if key not in _EXPECTED:
        _EXPECTED[key] = expected_result(mnemonic, control, operands, options)
    return _EXPECTED[key]


def matrix_groups(rows):
    """The groups of rows, in the order they first appear, each with its rows."""
    groups = {}
    for row in rows:
        name = row[0]
        mnemonic = parse_name(name)[0]
        if name not in groups:
            _, form, _, _ = INSTRUCTIONS[mnemonic]
            groups[name] = instruction_probe_matrix.Group(name, mnemonic, form,
                                                          OPERAND_COUNTS[mnemonic])
            groups[name].existing = []
        groups[name].existing.append(row)
    return list(groups.values())


def all_rows():
    """The written rows, the traced ones and the matrix's, grouped by instruction, without
    repeats."""
    rows, seen = [], set()
    traced = traced_rows()
    written = (instruction_probe_rows.ROWS + instruction_probe_rows_control.ROWS +
               instruction_probe_rows_more.ROWS)
    matrix = instruction_probe_matrix.rows(matrix_groups(written + traced), expected_of_row)
    for mnemonic in INSTRUCTIONS:
        # An instruction's rows at the reset control word first, then by control word.
        mine = sorted([r for r in written + traced + matrix if parse_name(r[0])[0] == mnemonic],
                      key=lambda r: CONTROL_ORDER.index(r[0].partition("/")[2]))
        for row in mine:
            key = operand_key(row)
            if key not in seen:
                seen.add(key)
                rows.append(row)
    return rows


def row_text(row):
    """The C++ initializer of one row, in three lines."""
    name, operands, note = row[:3]
    options = row_options(row)
    mnemonic, control = parse_name(name)
    control = options.get("control", control)
    enumerator = INSTRUCTIONS[mnemonic][0]
    assert len(operands) == OPERAND_COUNTS[mnemonic], row
    assert '"' not in note and "\\" not in note, note
    expected = expected_result(mnemonic, control, operands, options)
    padded = list(operands) + [0] * (2 - len(operands))
    depth = options.get("depth", OPERANDS_ONLY)
    return ("    {Instruction::%s, 0x%04X, 0x%02X, %s, %s,\n     %s,\n     Acceptance::%s, \"%s\"},\n"
            % (enumerator, control, depth, extended_literal(padded[0]), extended_literal(padded[1]),
               result_literal(*expected), acceptance(mnemonic, control, operands, expected), note))


COMMENT = """\
// The instruction probe table. Generated by tools/instruction_probes.py from its rows and
// the instructions' rules in exact arithmetic; do not edit: change the rows there and run
//   python3 tools/instruction_probes.py --write
// The probe_table test fails when this file and the generator disagree.
"""


def group_of(row):
    """The name of a row's group, as ProbeName gives it: FPREM's loop is FPREM's."""
    return row[0].replace("fprem loop", "fprem")


def check_names(rows):
    """Every row's name, its group and its note, is its own: --eval --probe finds it by it. A
    note names no shell's quoting or expansion but the single quote."""
    names = set()
    for row in rows:
        name = group_of(row) + ": " + row[2]
        assert name.lower() not in names, "two rows named " + name
        assert not set(row[2]) & set('"\\$`!'), row[2]
        names.add(name.lower())


def table_text():
    return generated_file.span_table(COMMENT, "probes/instruction_probe.h", "InstructionProbe",
                                     "kProbes", "InstructionProbes",
                                     "".join(row_text(row) for row in checked_rows()))


def checked_rows():
    rows = all_rows()
    check_names(rows)
    return rows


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
