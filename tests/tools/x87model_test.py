#!/usr/bin/env python3
"""The model of the floating-point operations: its rounding, its primitives where a real
x87 is one unit off and beyond their ranges, its precision loop, and whole
operations at their edges.

Usage: x87model_test.py TOOLS_DIRECTORY
"""
import subprocess
import sys
import unittest
from fractions import Fraction

TOOLS = sys.argv.pop(1) if len(sys.argv) > 1 else "tools"
sys.path.insert(0, TOOLS)

from x87model import evaluate, primitives  # noqa: E402
from x87model.extended import (DOUBLE, EXTENDED, ONE, SINGLE, decode, encode, finite,  # noqa: E402
                               power_of_two, round_to)


def rounded_bits(fmt, value):
    return encode(fmt, round_to(fmt, value))


class Rounding(unittest.TestCase):
    def test_nearest_even_with_the_range_of_each_format(self):
        largest_double = (2 - power_of_two(-52)) * power_of_two(1023)
        cases = [
            (DOUBLE, 1 + power_of_two(-53), 0x3FF0000000000000),  # tie to the even 1
            (DOUBLE, 1 + 3 * power_of_two(-53), 0x3FF0000000000002),  # tie to the even above
            (DOUBLE, largest_double + power_of_two(970) - power_of_two(900), 0x7FEFFFFFFFFFFFFF),
            (DOUBLE, largest_double + power_of_two(970), 0x7FF0000000000000),  # tie overflows
            (DOUBLE, power_of_two(-1075), 0x0000000000000000),  # half the least: even is 0
            (DOUBLE, 3 * power_of_two(-1076), 0x0000000000000001),
            (DOUBLE, power_of_two(-1080) - power_of_two(-1022), 0x8010000000000000),
            (DOUBLE, power_of_two(-1074) - power_of_two(-1022), 0x800FFFFFFFFFFFFF),
            (SINGLE, Fraction(10) ** 76, 0x7F800000),
            (SINGLE, Fraction("1E38"), 0x7E967699),
            (EXTENDED, power_of_two(-16445), 0x00000000000000000001),  # least denormal
            (EXTENDED, power_of_two(16384), 0x7FFF8000000000000000),  # beyond: infinity
        ]
        for fmt, value, bits in cases:
            with self.subTest(fmt=fmt.name, value=value):
                self.assertEqual(rounded_bits(fmt, value), bits)

    def test_patterns_decode_and_encode_back(self):
        for fmt, bits in [(DOUBLE, 0x8000000000000001), (DOUBLE, 0x7FEFFFFFFFFFFFFF),
                          (DOUBLE, 0xFFF0000000000000), (DOUBLE, 0x7FF4000000000001),
                          (SINGLE, 0x807FFFFF), (SINGLE, 0xFFC00000),
                          (EXTENDED, 0x3FFF8000000000000001), (EXTENDED, 0x00000000000000000001)]:
            with self.subTest(fmt=fmt.name, bits=hex(bits)):
                self.assertEqual(encode(fmt, decode(fmt, bits)), bits)


# Operands and results as 80-bit patterns, where a real x87 was found one unit more or less;
# the results here are MPFR's at 400 bits rounded to 64, which the model must match.
PRIMITIVE_CASES = [
    ("F2XM1", primitives.two_to_x_minus_one, ["3FF98F553AF1CD606CDB"], "3FF8C7E953209B8A49EB"),
    ("F2XM1", primitives.two_to_x_minus_one, ["3FF8E87AF11EBEEC31BD"], "3FF8A1F0260EBE2E5F1B"),
    ("FYL2X", primitives.y_log2_x, ["BFFDC93CD8F487EFDA6B", "3FDEAE5AC5C71799E728"],
     "4002CCB8ECE4623E7C52"),
    ("FYL2X", primitives.y_log2_x, ["3FFEBC7FAA0BDFC1CCAD", "3FECE5FCA89673346F53"],
     "C002D5E1DE337F4729F9"),
    ("FPATAN", primitives.partial_arctangent, ["3FFE9D3BAA82E88E752F", "3FFF8000000000000000"],
     "3FFE8D008666C7549123"),
    ("FPATAN", primitives.partial_arctangent, ["3FFCFA182DF9B0E1102A", "3FFF8000000000000000"],
     "3FFCF54AE0A0CA2628B5"),
    ("FPTAN", lambda t: primitives.partial_tangent(t)[1], ["3FFBFFFA3AC9260F99DD"],
     "3FFC80A8CF3405125BB1"),
    ("FPTAN", lambda t: primitives.partial_tangent(t)[1], ["3FF0FC2B406878C55D1F"],
     "3FF0FC2B406D91B861F0"),
]


# Beyond the ranges the manuals give FPTAN and F2XM1 the probes still expect the correctly
# rounded value (from mpmath at 300 bits), though they pass whatever the unit gives.
BEYOND_RANGE_CASES = [
    ("FPTAN", lambda t: primitives.partial_tangent(t)[1], ["3FFF8000000000000000"],
     "3FFFC75922E5F71D2DC5"),  # tan 1
    ("FPTAN", lambda t: primitives.partial_tangent(t)[1], ["4000C000000000000000"],
     "BFFC91F7B892A5C37866"),  # tan 3: the cosine below 0
    ("F2XM1", primitives.two_to_x_minus_one, ["BFFFC000000000000000"],
     "BFFEA57D86660310CDBE"),  # 2^-1.5 - 1
    ("F2XM1", primitives.two_to_x_minus_one, ["3FFFC000000000000000"],
     "3FFFEA09E667F3BCC909"),  # 2^1.5 - 1
    ("F2XM1", primitives.two_to_x_minus_one, ["40008000000000000000"],
     "4000C000000000000000"),  # 2^2 - 1 is 3, exactly
]


class Primitives(unittest.TestCase):
    def results(self, cases=PRIMITIVE_CASES):
        for name, primitive, operands, _ in cases:
            values = [decode(EXTENDED, int(text, 16)) for text in operands]
            yield name, "%020X" % encode(EXTENDED, primitive(*values))

    def test_correctly_rounded_where_the_hardware_is_one_unit_off(self):
        for (name, result), case in zip(self.results(), PRIMITIVE_CASES):
            with self.subTest(name, operands=case[2]):
                self.assertEqual(result, case[3])

    def test_correctly_rounded_beyond_the_instructions_ranges(self):
        for (name, result), case in zip(self.results(BEYOND_RANGE_CASES), BEYOND_RANGE_CASES):
            with self.subTest(name, operands=case[2]):
                self.assertEqual(result, case[3])

    def test_too_little_precision_is_raised_until_the_rounding_is_decided(self):
        first = primitives.FIRST_EXTRA_BITS
        retries = primitives.statistics["retries"]
        primitives.FIRST_EXTRA_BITS = 1
        try:
            for (name, result), case in zip(self.results(), PRIMITIVE_CASES):
                with self.subTest(name, operands=case[2]):
                    self.assertEqual(result, case[3])
        finally:
            primitives.FIRST_EXTRA_BITS = first
        self.assertGreater(primitives.statistics["retries"], retries)

    def test_exact_cases_need_no_series(self):
        two_to_the_ten = finite(1024)
        self.assertEqual(primitives.y_log2_x(finite(3), two_to_the_ten), finite(30))
        self.assertEqual(primitives.y_log2_x(finite(-3), ONE), finite(0, True))
        self.assertEqual(primitives.two_to_x_minus_one(finite(0, True)), finite(0, True))
        self.assertEqual(primitives.two_to_x_minus_one(ONE), ONE)


# Whole operations at the edges of their range, each result as the x87 gives it.
OPERATION_CASES = [
    ("Exponential", "Double", [0xC086232BDD7ABCD2], 0x001000000000007C),  # just above subnormal
    ("Exponential", "Double", [0xC0874385446D71C3], 0x0000000000000001),  # the least subnormal
    ("NaturalLog", "Double", [0x0000000000000001], 0xC0874385446D71C3),
    ("Sine", "Double", [0x7FEFFFFFFFFFFFFF], 0xBFD421352590727E),  # the largest Double
    ("Sine", "Double", [0x401921FB54442D18], 0xBCB1A40000000000),  # the Double nearest 2 pi
    ("Cosine", "Single", [0x7F7FFFFF], 0xBE5B1472),
    ("Tangent", "Double", [0x4012D97C7F3321D2], 0x433357F3E9078E5B),  # near 3 pi / 2
    ("Power", "Double", [0xC000000000000000, 0xC08F400000000000], 0x0170000000000000),
    ("Power", "Single", [0xBFC00000, 0x42FE0000], 0xE49C8613),  # -1.5 ^ 127
    ("Power", "Double", [0x3FF0000000000000, 0x7FF0000000000000], 0x7FF8000000000000),
    ("Arctangent", "Single", [0x00000001], 0x00000001),
    ("SquareRoot", "Double", [0x0000000000000003], 0x1E6BB67AE8584CAA),
    # A signalling NaN loses to a quiet one; a loaded one is made quiet first.
    ("Divide", "Double", [0x7FF8000000000000, 0x7FF4000000000001], 0x7FF8000000000000),
    ("Multiply", "Single", [0x7FA00001, 0x7FC00000], 0x7FE00001),
]


class Operations(unittest.TestCase):
    def test_results_at_the_edges_are_the_units(self):
        for operation, precision, operands, expected in OPERATION_CASES:
            with self.subTest(operation, precision=precision, operands=operands):
                self.assertEqual(evaluate(operation, precision, *operands), expected)

    def test_eval_prints_the_result_pattern(self):
        script = TOOLS + "/float_cases.py"
        result = subprocess.run([sys.executable, script, "--eval", "power", "double", "9.99",
                                 "20"], capture_output=True, text=True, check=False)
        self.assertEqual((result.returncode, result.stdout), (0, "4415412427B83F20\n"))
        result = subprocess.run([sys.executable, script, "--eval", "sine", "single", "1", "2"],
                                capture_output=True, text=True, check=False)
        self.assertEqual(result.returncode, 2)


if __name__ == "__main__":
    unittest.main()
