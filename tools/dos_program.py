#!/usr/bin/env python3
"""Writes the DOS program, TORVANIX.EXE: the stub (asm/dos_stub.asm, an MZ executable whose
load module is the stub alone), then what the stub reads from its own file: a header, the
program's flat image and the offsets of the image's 32-bit absolute addresses, which the stub
moves by the difference between where the image lies and where it was linked.

The offsets are the sites of the R_386_32 relocations the linker kept (--emit-relocs) in the
sections the image loads; the relative ones (R_386_PC32, R_386_PLT32) move with the image and
need nothing. They are checked against a second link of the same program at another address:
the image with its offsets moved by the difference must be that link's image byte for byte,
so that no absolute address can be missed.

Usage: dos_program.py STUB ELF MOVED_ELF EXE
  STUB       the stub, assembled (nasm -f bin)
  ELF        the program, linked with --emit-relocs
  MOVED_ELF  the same program linked at another address
  EXE        the program to write
"""

import struct
import sys

MAGIC = b"TORVANIXDOS1"
PT_LOAD = 1
SHT_REL = 9
SHF_ALLOC = 0x2
R_386_NONE, R_386_32, R_386_PC32, R_386_PLT32 = 0, 1, 2, 4


class ElfImage:
    """The loadable bytes of a 32-bit ELF executable of one PT_LOAD segment: its file bytes,
    its address, its extent in memory, its entry and the R_386_32 sites in what it loads."""

    def __init__(self, path):
        with open(path, "rb") as file:
            data = file.read()
        if data[:4] != b"\x7fELF" or data[4] != 1:
            raise SystemExit(f"{path}: not a 32-bit ELF file")
        (self.entry, phoff, shoff) = struct.unpack_from("<III", data, 24)
        (phentsize, phnum, shentsize, shnum) = struct.unpack_from("<HHHH", data, 42)
        loads = []
        for i in range(phnum):
            kind, offset, vaddr, _, filesz, memsz = struct.unpack_from(
                "<IIIIII", data, phoff + i * phentsize)
            if kind == PT_LOAD:
                loads.append((offset, vaddr, filesz, memsz))
        if len(loads) != 1:
            raise SystemExit(f"{path}: {len(loads)} loadable segments, not one")
        offset, self.base, filesz, self.memory = loads[0]
        self.image = data[offset:offset + filesz]
        sections = [struct.unpack_from("<IIIIIIIIII", data, shoff + i * shentsize)
                    for i in range(shnum)]
        self.sites = self._sites(path, data, sections)

    def _sites(self, path, data, sections):
        sites = set()
        for _, kind, _, _, offset, size, _, target, _, entsize in sections:
            if kind != SHT_REL or not sections[target][2] & SHF_ALLOC:
                continue
            for at in range(offset, offset + size, entsize):
                address, info = struct.unpack_from("<II", data, at)
                relocation = info & 0xFF
                if relocation == R_386_32:
                    sites.add(address - self.base)
                elif relocation not in (R_386_NONE, R_386_PC32, R_386_PLT32):
                    raise SystemExit(f"{path}: relocation type {relocation} at "
                                     f"{address:08x}, which a moved image cannot mend")
        if not sites:
            raise SystemExit(f"{path}: no relocations: link it with --emit-relocs")
        for site in sites:
            if not 0 <= site <= len(self.image) - 4:
                raise SystemExit(f"{path}: an absolute address at {site + self.base:08x}, "
                                 "outside the image's bytes")
        return sorted(sites)


def moved(image, sites, delta):
    """Returns image with the 32-bit word at each site moved by delta."""
    moved_image = bytearray(image)
    for site in sites:
        (word,) = struct.unpack_from("<I", moved_image, site)
        struct.pack_into("<I", moved_image, site, (word + delta) & 0xFFFFFFFF)
    return bytes(moved_image)


def check_against(program, other):
    """Fails unless program's image, moved to other's address, is other's image."""
    if (len(program.image), program.memory) != (len(other.image), other.memory):
        raise SystemExit("the two links differ in size")
    if other.entry - other.base != program.entry - program.base:
        raise SystemExit("the two links differ in their entry")
    result = moved(program.image, program.sites, other.base - program.base)
    if result != other.image:
        wrong = [i for i in range(len(result)) if result[i] != other.image[i]]
        raise SystemExit(f"{len(wrong)} bytes differ from the other link once moved, the first "
                         f"at {wrong[0] + program.base:08x}: an absolute address without its "
                         "relocation")


def main(arguments):
    if len(arguments) != 4:
        raise SystemExit(__doc__)
    stub_path, elf_path, moved_path, exe_path = arguments
    with open(stub_path, "rb") as file:
        stub = file.read()
    if stub[:2] != b"MZ":
        raise SystemExit(f"{stub_path}: not an MZ executable")
    last, pages = struct.unpack_from("<HH", stub, 2)
    if (pages - 1) * 512 + (last or 512) != len(stub):
        raise SystemExit(f"{stub_path}: its header does not say its own length")
    program = ElfImage(elf_path)
    check_against(program, ElfImage(moved_path))
    header = MAGIC + struct.pack("<IIIII", len(program.image), program.memory, program.base,
                                 program.entry, len(program.sites))
    fixups = struct.pack(f"<{len(program.sites)}I", *program.sites)
    with open(exe_path, "wb") as exe:
        exe.write(stub + header + program.image + fixups)


if __name__ == "__main__":
    main(sys.argv[1:])
