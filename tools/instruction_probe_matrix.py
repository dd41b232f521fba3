"""The probe rows of the operand-class matrix: for every group of the table (an instruction
under one control word), one row for each class of operand it can meet, in each place it can
meet it; for an instruction that rounds, a result rounded up (C1) and one rounded down; and a
row for every exception the instruction raises, masked, that no other row of its group shows.

The classes of an 80-bit operand: +0, -0, the least and the largest denormal, a
pseudo-denormal, a normal value, the largest finite value, +inf, -inf, a quiet and a
signalling NaN with payloads that fill their significands, a pseudo-NaN of each pattern, a
pseudo-infinity, an unnormal, and an empty register; an instruction of two operands meets each class as a and as
b (the other a normal value), a quiet and a signalling NaN together in both orders, and two
quiet NaNs of equal payload and opposite signs in both orders. The memory operand of a load
meets its own format's classes, and a load or an instruction that pushes also meets a full
stack. A row whose operands and stack another row has is left out.
"""
from fractions import Fraction

from instruction_probe_rows import (INF, LARGEST, LEAST_DENORMAL, LEAST_NORMAL, NEG_INF, NEG_ZERO,
                                    H, P, X)
from instruction_probe_rows_more import PSEUDO_DENORMAL, PSEUDO_INFINITY, PSEUDO_NAN, UNNORMAL
from x87model import status

LARGEST_DENORMAL = H("0000:7FFFFFFFFFFFFFFF")
# NaNs whose payloads reach every part of the significand, the low bits a Double cuts off
# included; the signalling one's, quieted, is the larger, so that a unit that quiets it before
# it compares the two takes the wrong one.
QNAN_FULL = H("7FFF:C123456789ABCDEF")
SNAN_FULL = H("FFFF:BEDCBA9876543211")
NEG_QNAN_FULL = H("FFFF:C123456789ABCDEF")
# A pseudo-NaN of the signalling pattern (its first fraction bit clear): a unit that takes it
# for a NaN gives it back quieted, where the 387 on give the indefinite.
SIGNALLING_PSEUDO_NAN = H("7FFF:1EDCBA9876543211")
NORMAL, OTHER_NORMAL = X(Fraction(3, 2)), X(Fraction(5, 4))

# (note, operand) of the classes an 80-bit operand can be, beside the normal value.
CLASSES = [
    ("+0", X(0)),
    ("-0", NEG_ZERO),
    ("the least denormal", LEAST_DENORMAL),
    ("the largest denormal", LARGEST_DENORMAL),
    ("a pseudo-denormal", PSEUDO_DENORMAL),
    ("the largest finite", LARGEST),
    ("+inf", INF),
    ("-inf", NEG_INF),
    ("a quiet NaN, full payload", QNAN_FULL),
    ("a signalling NaN, full payload", SNAN_FULL),
    ("a pseudo-NaN", PSEUDO_NAN),
    ("a signalling pseudo-NaN, full payload", SIGNALLING_PSEUDO_NAN),
    ("a pseudo-infinity", PSEUDO_INFINITY),
    ("an unnormal", UNNORMAL),
]

# The classes of a memory operand in the narrow formats and the integers, with a normal value.
NARROW_CLASSES = {
    "M32": [("+0", 0x00000000), ("-0", 0x80000000), ("the least subnormal", 0x00000001),
            ("the largest subnormal", 0x007FFFFF), ("a normal value", 0x3FC00000),
            ("the largest finite", 0x7F7FFFFF), ("+inf", 0x7F800000), ("-inf", 0xFF800000),
            ("a quiet NaN, full payload", 0x7FEDCBA9),
            ("a signalling NaN, full payload", 0xFFA3C5E7)],
    "M64": [("+0", 0), ("-0", 0x8000000000000000), ("the least subnormal", 1),
            ("the largest subnormal", 0x000FFFFFFFFFFFFF), ("a normal value", 0x3FF8000000000000),
            ("the largest finite", 0x7FEFFFFFFFFFFFFF), ("+inf", 0x7FF0000000000000),
            ("-inf", 0xFFF0000000000000), ("a quiet NaN, full payload", 0x7FFEDCBA98765432),
            ("a signalling NaN, full payload", 0xFFF3C5E7A1B2C3D5)],
    "Int16": [("0", 0), ("-1", 0xFFFF), ("the largest", 0x7FFF), ("the least", 0x8000)],
    "Int32": [("0", 0), ("-1", 0xFFFFFFFF), ("the largest", 0x7FFFFFFF),
              ("the least", 0x80000000)],
    "Int64": [("0", 0), ("-1", 0xFFFFFFFFFFFFFFFF), ("the largest", 0x7FFFFFFFFFFFFFFF),
              ("the least", 0x8000000000000000)],
    "Packed": [("+0", 0), ("-0", 1 << 79), ("the largest", 0x00999999999999999999),
               ("the least", 0x80999999999999999999)],
}

# Where an instruction's range puts its normal operand: (a, b) as the row's operands.
NORMAL_OPERANDS = {"fptan": [X(Fraction(1, 2))], "f2xm1": [X(Fraction(1, 4))],
                   "fyl2xp1": [NORMAL, X(Fraction(1, 8))]}

# The instructions that push a result onto the stack, and so meet a full one.
PUSHING = {"fptan", "fsincos", "fxtract"}
# The instructions of two operands whose result may be a NaN of either.
NAN_PAIRS = {"fadd", "fsub", "fmul", "fdiv", "fprem", "fprem1", "fscale", "fpatan", "fyl2x",
             "fyl2xp1", "fcom", "fcomp", "fcompp", "fucom", "fcomi", "fucomi"}
# The groups the matrix leaves alone: FWAIT's rows are about the trap, FLDCW's and FNSTCW's
# about the control word, which no operand class reaches.
LEFT_ALONE = {"fwait", "fldcw", "fnstcw", "fprem loop"}

# The exceptions each instruction can raise with every exception masked (SF for a stack
# fault, which raises IE too); each group has a row for each. No 80-bit cosine is tiny.
IE, DE, ZE, OE, UE, PE, SF = (status.IE, status.DE, status.ZE, status.OE, status.UE, status.PE,
                              status.SF)
ARITHMETIC = IE | DE | UE | OE | PE | SF
PRIMITIVE = IE | DE | UE | PE | SF
COMPARISON = IE | DE | SF
INTEGER_STORE = IE | PE | SF
RAISES = {
    "fld m32": IE | DE | SF, "fld m64": IE | DE | SF, "fstp m32": IE | UE | OE | PE | SF,
    "fstp m64": IE | UE | OE | PE | SF, "fadd": ARITHMETIC, "fsub": ARITHMETIC,
    "fmul": ARITHMETIC, "fdiv": ARITHMETIC | ZE, "fsqrt": IE | DE | PE | SF, "fchs": SF,
    "fabs": SF, "fprem": IE | DE | SF, "frndint": IE | DE | PE | SF, "fscale": ARITHMETIC,
    "fptan": PRIMITIVE, "fpatan": PRIMITIVE, "fyl2x": PRIMITIVE | ZE | OE, "f2xm1": PRIMITIVE,
    "fsin": PRIMITIVE, "fcos": PRIMITIVE & ~UE, "fsincos": PRIMITIVE, "fyl2xp1": PRIMITIVE,
    "fprem1": IE | DE | SF, "fxtract": IE | DE | ZE | SF, "fcomi": COMPARISON,
    "fcom": COMPARISON, "fcomp": COMPARISON, "fcompp": COMPARISON, "fucom": COMPARISON,
    "fucomi": COMPARISON, "ftst": COMPARISON, "fxam": 0, "fxch": SF, "ffree": 0, "fnstenv": 0,
}
for _mnemonic in ("fist m16", "fist m32", "fistp m16", "fistp m32", "fistp m64", "fisttp m16",
                  "fisttp m32", "fisttp m64", "fbstp"):
    RAISES[_mnemonic] = INTEGER_STORE
# Loads of the constants, of integers and of packed decimals raise only the stack fault.
LOAD_RAISES = SF

# The instructions whose C1 tells which way an inexact result was rounded.
ROUNDING = {"fstp m32", "fstp m64", "fadd", "fsub", "fmul", "fdiv", "fsqrt", "frndint", "fscale",
            "fist m16", "fist m32", "fistp m16", "fistp m32", "fistp m64", "fisttp m16",
            "fisttp m32", "fisttp m64", "fbstp"}

# Where the rows for rounding and for the exceptions no class shows are looked for: operands
# of one instruction, then pairs of the second list, each tried until one shows what is wanted.
SINGLES = [X(Fraction(3, 4)), X(Fraction(-3, 4)), X(Fraction(5, 2)), X(Fraction(-5, 2)),
           X(Fraction(1, 4)), X(Fraction(-1, 4)), X(2), X(3), X(-3), X(1 + P(-30)),
           X(-1 - P(-30)), X(1 + P(-60)), X(-1 - P(-60)), X(1 + P(-63)), X(-1 - P(-63)),
           X(P(200)), X(-P(200)), X(P(-200)), X(P(2000)), X(-P(2000)), X(P(-2000)),
           X(P(-16000)), LARGEST, LEAST_NORMAL]
PAIRED = [X(1), X(3), X(-1), X(-3), X(1 + P(-63)), X(-1 - P(-63)), X(3 * P(-64)),
          X(-3 * P(-64)), X(10), X(Fraction(1, 2)), X(2), X(P(-65)), X(P(16000)),
          X(P(-16000)), X(16384), X(-16446), LARGEST, LEAST_NORMAL, LEAST_DENORMAL,
          X(-P(-16445)), H("FFFE:FFFFFFFFFFFFFFFF")]
PAIRS = [(a, b) for a in PAIRED for b in PAIRED]

FLAG_NAMES = [(IE, "IE"), (DE, "DE"), (ZE, "ZE"), (OE, "OE"), (UE, "UE"), (PE, "PE"), (SF, "SF")]


class Group:
    """One group of the table as the matrix sees it: its name ("fadd/pc24"), mnemonic, operand
    form and count (from instruction_probes.INSTRUCTIONS)."""

    def __init__(self, name, mnemonic, form, count):
        self.name, self.mnemonic, self.form, self.count = name, mnemonic, form, count

    def on_stack(self):
        return self.form in ("M80", "M80Reversed")

    def pushes(self):
        return not self.on_stack() or self.mnemonic in PUSHING

    def normals(self):
        """The operands of its row of normal values."""
        normals = NORMAL_OPERANDS.get(self.mnemonic, [NORMAL, OTHER_NORMAL])
        return normals[:self.count] if self.count == len(normals) else normals[:1] * self.count


def class_rows(group):
    """The group's rows of one operand class each: (name, operands, note[, options])."""
    name, rows = group.name, []
    if group.form in NARROW_CLASSES:
        rows = [(name, [bits], note) for note, bits in NARROW_CLASSES[group.form]]
    elif group.on_stack():
        normals = group.normals()
        rows.append((name, normals, "a normal value" if group.count == 1 else "normal values"))
        for note, operand in CLASSES:
            if group.count == 1:
                rows.append((name, [operand], note))
                continue
            rows.append((name, [operand, normals[1]], note + " as a"))
            rows.append((name, [normals[0], operand], note + " as b"))
        if group.count == 2 and group.mnemonic in NAN_PAIRS:
            rows += [
                (name, [QNAN_FULL, SNAN_FULL], "a quiet NaN as a, a signalling NaN as b"),
                (name, [SNAN_FULL, QNAN_FULL], "a signalling NaN as a, a quiet NaN as b"),
                (name, [QNAN_FULL, NEG_QNAN_FULL], "a quiet NaN as a, its negative as b"),
                (name, [NEG_QNAN_FULL, QNAN_FULL], "a negative quiet NaN as a, its positive as b"),
            ]
        rows.append((name, normals, "ST(0) empty", {"depth": 0}))
        if group.count == 2:
            rows.append((name, normals, "ST(1) empty", {"depth": 1}))
    operands = group.normals() if group.on_stack() else [0] * group.count
    if group.pushes():
        rows.append((name, operands, "onto a full stack", {"depth": 8}))
    return rows


def flags_text(flags):
    return " ".join(text for bit, text in FLAG_NAMES if flags & bit)


def completing_rows(group, rows, expected_of):
    """The rows that show what none of rows does: a result rounded up and one rounded down,
    and each exception the group's instruction can raise. expected_of(row) gives a row's
    expected (value, second, status, flags)."""
    statuses = [expected_of(row)[2] for row in rows]
    wanted = []
    if group.mnemonic in ROUNDING:
        if not any(s & PE and s & status.C1 for s in statuses) and can_round_up(group):
            wanted.append(("rounded up: C1", lambda s: s & PE and s & status.C1))
        if not any(s & PE and not s & status.C1 for s in statuses) and can_round_down(group):
            wanted.append(("rounded down: no C1", lambda s: s & PE and not s & status.C1))
    raises = raised_by(group)
    shown = 0
    for s in statuses:
        shown |= s
    for bit, text in FLAG_NAMES:
        if raises & bit and not shown & bit:
            wanted.append(("raises " + text, lambda s, bit=bit: s & bit))
    found = []
    candidates = [[x] for x in SINGLES] if group.count == 1 else [list(p) for p in PAIRS]
    for note, shows in wanted:
        for operands in candidates:
            row = (group.name, operands, note)
            if shows(expected_of(row)[2]):
                found.append(row)
                break
        else:
            raise ValueError("%s: no operands found for '%s'" % (group.name, note))
    return found


def raised_by(group):
    """The exceptions the group's instruction can raise under its control word: a sum at 64
    bits that lies below the normal range is exact, so FADD and FSUB raise UE only under
    another precision control."""
    raises = RAISES.get(group.mnemonic, LOAD_RAISES)
    if group.mnemonic in ("fadd", "fsub") and "/pc" not in group.name:
        raises &= ~UE
    return raises


def can_round_up(group):
    """False where no result is rounded up in magnitude: a truncating store, rounding towards
    zero, and a square root (never negative) rounding down."""
    return not (group.mnemonic.startswith("fisttp") or group.name.endswith("/rc-chop") or
                group.name == "fsqrt/rc-down")


def can_round_down(group):
    """False where no inexact result keeps its magnitude down: a square root rounding up."""
    return group.name != "fsqrt/rc-up"


def rows(groups, expected_of):
    """The matrix rows of every group, in the groups' order; expected_of(row) gives a row's
    expected result."""
    matrix = []
    for group in groups:
        if group.mnemonic in LEFT_ALONE:
            continue
        mine = class_rows(group)
        matrix += mine + completing_rows(group, group.existing + mine, expected_of)
    return matrix
