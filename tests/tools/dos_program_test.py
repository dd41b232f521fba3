#!/usr/bin/env python3
"""The DOS program's writer on small programs linked here at two addresses: the EXE holds the
stub, a header, the image and the offsets of exactly its absolute addresses, which move the
image onto the other link's; an absolute address the linker leaves no relocation for (one
the linker script writes), a relocation a moved image cannot mend, a link without its
relocations and a stub whose header misstates its length are refused."""

import os
import pathlib
import struct
import subprocess
import sys
import tempfile
import unittest

TOOLS = pathlib.Path(__file__).resolve().parents[2] / "tools"
sys.path.insert(0, str(TOOLS))
import dos_program  # noqa: E402

SOURCE = """
.text
.globl start
start:  movl $table, %eax
        call helper
        jmp start
helper: movl table + 4, %ecx
        ret
.data
table:  .long start
        .long helper + 2
        .long 0x12345678
"""
SCRIPT = """
ENTRY(start)
PHDRS { image PT_LOAD FLAGS(7); }
SECTIONS {
  . = DEFINED(__link_base) ? __link_base : 0x%x;
  .text : { *(.text) } :image
  .data : { *(.data) %s } :image
}
"""
# An MZ header of 32 bytes that is the whole file: one page, 32 bytes in it.
STUB = b"MZ" + struct.pack("<HH", 32, 1) + bytes(26)


class DosProgramTest(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        self.path = pathlib.Path(self.directory.name)
        (self.path / "stub.bin").write_bytes(STUB)

    def tearDown(self):
        self.directory.cleanup()

    def link(self, source=SOURCE, script_data="", base=0x100000, keep=True, move=0x300000):
        """Assembles source and links it at base and move further; returns both ELFs."""
        (self.path / "program.s").write_text(source)
        (self.path / "program.ld").write_text(SCRIPT % (base, script_data))
        subprocess.run(["as", "--32", "-o", str(self.path / "program.o"),
                        str(self.path / "program.s")], check=True)
        elves = []
        for name, moved in (("program.elf", None), ("moved.elf", base + move)):
            command = ["ld", "-m", "elf_i386", "-T", str(self.path / "program.ld"),
                       "-o", str(self.path / name), str(self.path / "program.o")]
            if keep:
                command.insert(1, "--emit-relocs")
            if moved is not None:
                command.insert(1, "--defsym=__link_base=0x%x" % moved)
            subprocess.run(command, check=True, capture_output=True)
            elves.append(self.path / name)
        return elves

    def write(self, elves, stub="stub.bin"):
        """Runs the writer; returns its status, its message and the EXE's bytes."""
        exe = self.path / "PROGRAM.EXE"
        result = subprocess.run([sys.executable, str(TOOLS / "dos_program.py"),
                                 str(self.path / stub), str(elves[0]), str(elves[1]), str(exe)],
                                capture_output=True, text=True)
        return result.returncode, result.stderr, exe.read_bytes() if exe.exists() else b""

    def test_the_exe_moves_the_image_onto_the_other_link(self):
        elves = self.link()
        status, message, exe = self.write(elves)
        self.assertEqual(status, 0, message)
        self.assertEqual(exe[:32], STUB)
        self.assertEqual(exe[32:44], b"TORVANIXDOS1")
        size, memory, base, entry, count = struct.unpack_from("<5I", exe, 44)
        program = dos_program.ElfImage(str(elves[0]))
        other = dos_program.ElfImage(str(elves[1]))
        self.assertEqual((size, memory, base, entry), (len(program.image), program.memory,
                                                       0x100000, program.entry))
        image = exe[64:64 + size]
        self.assertEqual(image, program.image)
        sites = list(struct.unpack_from("<%dI" % count, exe, 64 + size))
        self.assertEqual(len(exe), 64 + size + 4 * count)
        # movl $table and movl table + 4 in the code, the two addresses in the table; not the
        # call, which is relative, nor the constant.
        self.assertEqual(count, 4)
        self.assertEqual(dos_program.moved(image, sites, 0x300000), other.image)

    def test_an_absolute_address_without_a_relocation_is_refused(self):
        status, message, _ = self.write(self.link(script_data="LONG(start)"))
        self.assertEqual(status, 1)
        self.assertIn("without its relocation", message)

    def test_a_relocation_a_moved_image_cannot_mend_is_refused(self):
        status, message, _ = self.write(self.link(SOURCE + ".word table\n", base=0x8000, move=0x1000))
        self.assertEqual(status, 1)
        self.assertIn("relocation type 20", message)

    def test_a_link_without_its_relocations_is_refused(self):
        status, message, _ = self.write(self.link(keep=False))
        self.assertEqual(status, 1)
        self.assertIn("--emit-relocs", message)

    def test_a_stub_whose_header_misstates_its_length_is_refused(self):
        (self.path / "long.bin").write_bytes(STUB + bytes(16))
        status, message, _ = self.write(self.link(), stub="long.bin")
        self.assertEqual(status, 1)
        self.assertIn("does not say its own length", message)


if __name__ == "__main__":
    unittest.main()
