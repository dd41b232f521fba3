#!/usr/bin/env python3
"""The check that x87 instructions stand only in the x87's files, on a build folder of small
objects assembled here: an x87 instruction planted in another file's object is caught, and
the listed files' own pass."""

import pathlib
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"


def check(objects, listed):
    """Builds a folder laid out as CMake's, {source: body} assembled into its objects and
    listed naming the x87's sources, and runs the check on it."""
    with tempfile.TemporaryDirectory() as directory:
        build = pathlib.Path(directory)
        (build / "x87_sources.txt").write_text("\n".join(listed) + "\n")
        for source, body in objects.items():
            object_file = build / "src/CMakeFiles/torvanix_lib.dir" / (source + ".obj")
            object_file.parent.mkdir(parents=True, exist_ok=True)
            assembly = build / "planted.s"
            assembly.write_text(".text\nf:\n%s\nret\n" % body)
            subprocess.run(["as", "--32", "-o", str(object_file), str(assembly)], check=True)
        result = subprocess.run([sys.executable, str(TOOLS / "x87_objects.py"), str(build)],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


class X87ObjectsTest(unittest.TestCase):
    def test_an_x87_instruction_outside_the_x87s_files_is_caught(self):
        status, output = check({"fpu/unit_x87.cc": "fninit\nfldl (%eax)",
                                "menus/menus.cc": "movl $1, %eax\nfwait"},
                               ["fpu/unit_x87.cc"])
        self.assertEqual(status, 1, output)
        self.assertIn("menus/menus.cc.obj: ", output)
        self.assertIn("fwait", output)
        self.assertNotIn("unit_x87", output.splitlines()[0])

    def test_the_x87s_files_alone_pass(self):
        status, output = check({"fpu/unit_x87.cc": "fninit", "menus/menus.cc": "movl $1, %eax"},
                               ["fpu/unit_x87.cc"])
        self.assertEqual(status, 0, output)


if __name__ == "__main__":
    unittest.main()
