#!/usr/bin/env python3
"""Checks that the bare PC's image meets x87 instructions only in the x87's own files, so that
a machine without an x87 (a 386 or a 486SX alone) never runs one outside the code it calls
only where FNINIT and FNSTSW found an x87.

The bare build compiles every file without x87 instructions (-mno-80387) but those it names
in BUILD_DIR/x87_sources.txt (one source path a line, from src/), which it compiles with
them. This reads the disassembly of every object file the build compiled from C++ (objdump
-d) and fails on any x87 instruction in an object of another source. The assembly's objects
are not read: their x87 instructions are the probes' and FindX87's own.

Prints each object out of place with its first x87 instruction and exits 1, or prints one
line and exits 0.

Usage: x87_objects.py BUILD_DIR [OBJDUMP]
"""

import pathlib
import re
import subprocess
import sys

INSTRUCTION = re.compile(r"^\s*[0-9a-f]+:\s+(?P<mnemonic>[a-z][a-z0-9]*)")


def first_x87_instruction(object_file, objdump):
    """Returns the first x87 instruction of the object's disassembly, or None."""
    disassembly = subprocess.run([objdump, "-d", "--no-show-raw-insn", str(object_file)],
                                 check=True, capture_output=True, text=True).stdout
    for line in disassembly.splitlines():
        match = INSTRUCTION.match(line)
        # Every x87 instruction's mnemonic starts with F (FWAIT's too); no other 386's does.
        if match and match["mnemonic"].startswith("f"):
            return line.strip()
    return None


def source_of(object_file):
    """Returns the source path (from src/) an object of CMake's was compiled from:
    src/CMakeFiles/torvanix_fpu.dir/fpu/float_unit_x87.cc.obj gives fpu/float_unit_x87.cc."""
    parts = object_file.parts
    target = next(i for i, part in enumerate(parts) if part.endswith(".dir"))
    source = pathlib.PurePosixPath(*parts[target + 1:])
    return str(source.with_suffix("")).replace("__/", "")


def main(arguments):
    if len(arguments) not in (1, 2):
        print(next(line for line in __doc__.splitlines() if line.startswith("Usage: ")),
              file=sys.stderr)
        return 2
    build = pathlib.Path(arguments[0])
    objdump = arguments[1] if len(arguments) == 2 else "objdump"
    allowed = set((build / "x87_sources.txt").read_text().split())
    objects = sorted(build.glob("src/**/CMakeFiles/*.dir/**/*.cc.obj"))
    wrong = []
    for object_file in objects:
        if source_of(object_file.relative_to(build)) in allowed:
            continue
        instruction = first_x87_instruction(object_file, objdump)
        if instruction:
            wrong.append("%s: %s" % (object_file.relative_to(build), instruction))
    if wrong:
        print("\n".join(wrong))
        print("%s: %d objects with x87 instructions outside the x87's files" % (build, len(wrong)))
        return 1
    print("%s: %d objects, x87 instructions in those of %s alone"
          % (build, len(objects), ", ".join(sorted(allowed))))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
