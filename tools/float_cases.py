#!/usr/bin/env python3
"""The edge-case table of the floating-point operations, computed from its rows' texts.

Each row names an operation, a precision and its operands as text: a decimal ("1E38", "9.99"),
a sum of powers of two ("2^-53 + 2^-80"), "pi" or "pi/2", or "+inf" / "-inf"; every text
stands for the value of the row's precision nearest to it, ties to even. The expected result
comes from the model of the operations in x87model/, in exact arithmetic.

    float_cases.py --write          regenerate src/fpu/float_case_table.cc
    float_cases.py --check          recompute every row, fail on any difference with that file
    float_cases.py --sensitivity    list the rows whose result changes when one primitive
                                    result is one unit in the last place off
    float_cases.py --eval OP PRECISION A [B]
                                    print the result pattern of one operation; operands as
                                    above or as hexadecimal patterns (0x3FF0000000000000)
"""
import itertools
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import generated_file  # noqa: E402
from x87model import OPERATIONS, PRECISIONS, evaluate  # noqa: E402
from x87model.constants import verify_constants  # noqa: E402
from x87model.extended import encode, finite, infinity, power_of_two, round_to  # noqa: E402
from x87model import primitives  # noqa: E402
from x87model.primitives import pi_interval, round_bounds, statistics  # noqa: E402

TABLE_PATH = generated_file.ROOT / "src" / "fpu" / "float_case_table.cc"

# name, operation, precision, operands, in the table's order (grouped by operation).
ROWS = [
    ("1E38 * 1E38 overflows only when rounded", "Multiply", "Single", "1E38", "1E38"),
    ("1E308 * 10 overflows", "Multiply", "Double", "1E308", "10"),
    ("5 / 0 is +inf", "Divide", "Double", "5", "0"),
    ("-5 / 0 is -inf", "Divide", "Double", "-5", "0"),
    ("5 / -0 is -inf", "Divide", "Single", "5", "-0"),
    ("0 / 0 is the default NaN", "Divide", "Double", "0", "0"),
    ("0 / 0 is the default NaN", "Divide", "Single", "0", "0"),
    ("-5 / +inf is -0", "Divide", "Double", "-5", "+inf"),
    ("inf / inf is the default NaN", "Divide", "Double", "+inf", "+inf"),
    ("inf - inf is the default NaN", "Subtract", "Double", "+inf", "+inf"),
    ("0 * inf is the default NaN", "Multiply", "Single", "0", "+inf"),
    ("inf + inf is +inf (affine)", "Add", "Double", "+inf", "+inf"),
    ("1 + (2^-53 + 2^-80): Extended halfway goes to even", "Add", "Double", "1",
     "2^-53 + 2^-80"),
    ("1.5 - 2.5 is -1", "Subtract", "Single", "1.5", "2.5"),
    ("sqrt -4 is 0", "SquareRoot", "Double", "-4"),
    ("sqrt -4 is 0", "SquareRoot", "Single", "-4"),
    ("sqrt -inf is 0", "SquareRoot", "Double", "-inf"),
    ("sqrt 2", "SquareRoot", "Double", "2"),
    ("sqrt 2", "SquareRoot", "Single", "2"),
    ("sqrt +inf is +inf", "SquareRoot", "Double", "+inf"),
    ("sqrt -0 is -0", "SquareRoot", "Double", "-0"),
    ("ln -1 is 0", "NaturalLog", "Double", "-1"),
    ("ln -1 is 0", "NaturalLog", "Single", "-1"),
    ("ln -inf is 0", "NaturalLog", "Double", "-inf"),
    ("ln 0 is -inf", "NaturalLog", "Double", "0"),
    ("ln 0 is -inf", "NaturalLog", "Single", "0"),
    ("ln 1 is +0", "NaturalLog", "Double", "1"),
    ("ln 10", "NaturalLog", "Double", "10"),
    ("ln +inf is +inf", "NaturalLog", "Double", "+inf"),
    ("exp 0 is 1", "Exponential", "Double", "0"),
    ("exp 1", "Exponential", "Double", "1"),
    ("exp 1", "Exponential", "Single", "1"),
    ("exp 1000 is +inf", "Exponential", "Double", "1000"),
    ("exp 89 is +inf", "Exponential", "Single", "89"),
    ("exp -1000 is 0", "Exponential", "Double", "-1000"),
    ("exp +inf is the NaN with sign clear", "Exponential", "Double", "+inf"),
    ("exp -inf is the NaN with sign clear", "Exponential", "Double", "-inf"),
    ("exp -inf is the NaN with sign clear", "Exponential", "Single", "-inf"),
    ("2 ^ 10 is 1024", "Power", "Double", "2", "10"),
    ("10 ^ 15 is 1E+15 exactly", "Power", "Double", "10", "15"),
    ("9.99 ^ 20", "Power", "Double", "9.99", "20"),
    ("-2 ^ 3 is -8", "Power", "Double", "-2", "3"),
    ("-2 ^ 3 is -8", "Power", "Single", "-2", "3"),
    ("-2 ^ 2 is 4", "Power", "Double", "-2", "2"),
    ("-8 ^ 0.5 is 0", "Power", "Double", "-8", "0.5"),
    ("0 ^ 0 is 1", "Power", "Double", "0", "0"),
    ("0 ^ 5 is 0", "Power", "Double", "0", "5"),
    ("0 ^ -1 is 0", "Power", "Double", "0", "-1"),
    ("0 ^ +inf is 0", "Power", "Single", "0", "+inf"),
    ("+inf ^ 2 is the NaN with sign clear", "Power", "Double", "+inf", "2"),
    ("-inf ^ 3 is that NaN negated", "Power", "Double", "-inf", "3"),
    ("2 ^ +inf is the NaN with sign clear", "Power", "Double", "2", "+inf"),
    ("-2 ^ +inf counts as even", "Power", "Double", "-2", "+inf"),
    ("atan 1", "Arctangent", "Double", "1"),
    ("atan -1", "Arctangent", "Double", "-1"),
    ("atan 0 is 0", "Arctangent", "Double", "0"),
    ("atan -0 is -0", "Arctangent", "Double", "-0"),
    ("atan 1E300", "Arctangent", "Double", "1E300"),
    ("atan +inf is Pi64 / 2", "Arctangent", "Double", "+inf"),
    ("sin 1", "Sine", "Double", "1"),
    ("cos 1", "Cosine", "Double", "1"),
    ("tan 1", "Tangent", "Double", "1"),
    ("sin -1", "Sine", "Double", "-1"),
    ("cos -1", "Cosine", "Double", "-1"),
    ("tan -1", "Tangent", "Double", "-1"),
    ("sin 1", "Sine", "Single", "1"),
    ("sin 0 is 0", "Sine", "Double", "0"),
    ("cos 0 is 1", "Cosine", "Double", "0"),
    ("sin of the Double nearest pi is Pi64 minus it", "Sine", "Double", "pi"),
    ("cos of the Double nearest pi is -1", "Cosine", "Double", "pi"),
    ("tan of the Double nearest pi/2 is 2^63 / 565", "Tangent", "Double", "pi/2"),
    ("sin 1E+22 through the Pi64 reduction", "Sine", "Double", "1E+22"),
    ("sin 1000000 through the Pi64 reduction", "Sine", "Double", "1000000"),
    ("sin +inf is the default NaN", "Sine", "Double", "+inf"),
    ("cos -inf is the default NaN", "Cosine", "Double", "-inf"),
    ("tan -inf is the default NaN", "Tangent", "Single", "-inf"),
]

COMMENT = """\
// The edge-case table of the floating-point operations. Generated by tools/float_cases.py
// from its rows' operand texts and the operations' rules in exact arithmetic; do not edit:
// change the rows there and run
//   python3 tools/float_cases.py --write
// The float_case_table test fails when this file and the generator disagree.
"""


def operand_bits(text, precision):
    """The pattern of the precision's value nearest to an operand text."""
    fmt = PRECISIONS[precision]
    text = text.strip()
    if text.lower().startswith("0x"):
        return int(text, 16)
    if text.lstrip("+-") == "inf":
        return encode(fmt, infinity(text.startswith("-")))
    if text in ("pi", "pi/2"):
        divisor = 1 if text == "pi" else 2
        nearest = round_bounds(lambda bits: tuple(v / divisor for v in pi_interval(bits)), fmt)
        return encode(fmt, nearest)
    total = Fraction(0)
    for term in text.split(" + "):
        if term.startswith("2^"):
            total += power_of_two(int(term[2:]))
        else:
            total += Fraction(term)
    return encode(fmt, round_to(fmt, total) if total else finite(0, text.startswith("-")))


def pattern_text(bits, precision):
    return "0x%0*X" % (8 if precision == "Single" else 16, bits)


def row_text(row):
    """The C++ initializer of one row, in two lines."""
    name, operation, precision, *operands = row
    count = OPERATIONS[operation][0]
    assert len(operands) == count, name
    bits = [operand_bits(text, precision) for text in operands]
    expected = evaluate(operation, precision, *bits)
    fields = [pattern_text(b, precision) for b in bits] + ["0"] * (2 - count)
    fields.append(pattern_text(expected, precision))
    return ('    {"%s", FloatOperation::%s,\n     Precision::%s, %s},\n'
            % (name, operation, precision, ", ".join(fields)))


def table_text():
    return generated_file.span_table(COMMENT, "fpu/float_cases.h", "FloatCase", "kCases",
                                     "FloatEdgeCases", "".join(row_text(row) for row in ROWS))


def check():
    """Recomputes the table; returns the process status."""
    problems = verify_constants()
    for problem in problems:
        print("constant:", problem)
    if not generated_file.matches(TABLE_PATH, table_text(), "float_cases.py"):
        problems.append("table")
    print("%d rows, %d primitive evaluations, %d needed more than the first precision: %s"
          % (len(ROWS), statistics["evaluations"], statistics["retries"],
             "differences" if problems else "the table matches"))
    return 1 if problems else 0


def sensitivity():
    """Reruns every row with its primitive results off by up to one unit in the last place,
    in every combination; prints the rows whose delivered result changes and how. Returns the
    process status."""
    sensitive = 0
    for name, operation, precision, *operands in ROWS:
        bits = [operand_bits(text, precision) for text in operands]
        primitives.trace = []
        expected = evaluate(operation, precision, *bits)
        names, primitives.trace = primitives.trace, None
        changes = []
        for offsets in itertools.product((0, -1, 1), repeat=len(names)):
            if not any(offsets):
                continue
            base = statistics["evaluations"]
            primitives.nudges = {base + i: units for i, units in enumerate(offsets) if units}
            result = evaluate(operation, precision, *bits)
            if result != expected:
                steps = ", ".join("%s %+d" % (names[i], units)
                                  for i, units in enumerate(offsets) if units)
                changes.append("%s gives %s" % (steps, pattern_text(result, precision)))
        primitives.nudges = {}
        if changes:
            sensitive += 1
            print("%s (%s, %s): %s" % (name, precision, pattern_text(expected, precision),
                                       "; ".join(changes)))
    print("%d of %d rows change when a primitive is one unit off" % (sensitive, len(ROWS)))
    return 0


def write():
    generated_file.write(TABLE_PATH, table_text())
    return 0


def evaluate_one(arguments):
    """--eval OP PRECISION A [B]: prints the result pattern."""
    operation, precision, *operands = arguments
    operation = {name.lower(): name for name in OPERATIONS}.get(operation.lower(), operation)
    precision = precision.capitalize()
    if operation not in OPERATIONS or precision not in PRECISIONS:
        print("unknown operation or precision; operations: " + " ".join(OPERATIONS),
              file=sys.stderr)
        return 2
    if len(operands) != OPERATIONS[operation][0]:
        print("%s takes %d operands" % (operation, OPERATIONS[operation][0]), file=sys.stderr)
        return 2
    try:
        bits = [operand_bits(text, precision) for text in operands]
    except ValueError as error:
        print("unreadable operand: %s" % error, file=sys.stderr)
        return 2
    print(pattern_text(evaluate(operation, precision, *bits), precision)[2:])
    return 0


def main(arguments):
    if len(arguments) in (4, 5) and arguments[0] == "--eval":
        return evaluate_one(arguments[1:])
    commands = {"--write": write, "--check": check, "--sensitivity": sensitivity}
    return generated_file.run_command(arguments, commands, __doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
