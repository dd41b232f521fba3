#!/usr/bin/env python3
"""The instruction-floor check on small objects assembled here: it catches a planted CMOV and
each other kind of instruction newer than a 386 with a 387, and lets through FCOMI in its
probe's entry, RDTSC in its clock's and CPUID behind the ID flag's test."""

import os
import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"

# The mangled name of torvanix::x87::RunCompareFlags(torvanix::X87Frame&), FCOMI's entry.
COMPARE_FLAGS = "_ZN8torvanix3x8715RunCompareFlagsERNS_8X87FrameE"
ID_FLAG_TEST = ("pushfl\npushfl\npopl %eax\nxorl $0x200000, %eax\npushl %eax\npopfl\n"
                "pushfl\npopl %eax\npopfl\n")


def floor(functions):
    """Assembles {name: body} as functions of one 32-bit object and runs the check on it."""
    source = "".join(".globl %s\n%s:\n%s\nret\n" % (name, name, body)
                     for name, body in functions.items())
    with tempfile.TemporaryDirectory() as directory:
        assembly = os.path.join(directory, "planted.s")
        objectFile = os.path.join(directory, "planted.o")
        with open(assembly, "w") as file:
            file.write(".text\n" + source)
        subprocess.run(["as", "--32", "-o", objectFile, assembly], check=True)
        result = subprocess.run([sys.executable, str(TOOLS / "instruction_floor.py"), objectFile],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


class InstructionFloorTest(unittest.TestCase):
    def test_a_planted_cmov_is_caught(self):
        status, output = floor({"sound": "movl $1, %eax\nfaddp\nfnstsw %ax",
                                "planted": "cmpl $0, %eax\ncmovne %ecx, %eax"})
        self.assertEqual(status, 1, output)
        self.assertIn("planted", output)
        self.assertIn("cmovne", output)
        self.assertNotIn("sound:", output)

    def test_each_newer_kind_is_caught(self):
        newer = {"bswap": "bswap %eax", "xadd": "xaddl %eax, (%ecx)", "rdtsc": "rdtsc",
                 "fcmov": "fcmovb %st(1), %st", "fucomi": "fucomi %st(1), %st",
                 "fisttp": "fisttpl (%eax)", "sse": "movaps %xmm0, %xmm1",
                 "nopl": "nopl 0x0(%eax)", "endbr": "endbr32", "cpuid": "cpuid"}
        for name, body in newer.items():
            status, output = floor({name: body})
            self.assertEqual(status, 1, name + ": " + output)
            self.assertIn(name + ":", output)

    def test_gated_instructions_pass_where_they_are_gated(self):
        status, output = floor({COMPARE_FLAGS: "fcomi %st(1), %st",
                                "ReadTimeStampCounter": "rdtsc",
                                "identify": ID_FLAG_TEST + "cpuid"})
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
