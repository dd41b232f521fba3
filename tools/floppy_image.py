#!/usr/bin/env python3
"""Writes the bare PC's boot floppy: a 1.44 MB FAT12 disk whose files a user can see.

The boot sector and the loader are the assembled asm/boot_sector.asm and asm/loader.asm; this
script writes the boot sector's parameter block, puts the loader in the reserved sectors after
it, and lays out the root directory: the volume label TORVANIX, the program (TORVANIX.BIN, in
one piece from the first cluster), TORVANIX.CFG (one line: the mode that runs at boot) and
REPORT.TXT last, with the rest of the disk free behind it, so that the program's report grows
into clusters that follow each other. The image is the same for the same inputs: fixed dates
and a fixed serial number.

Usage: floppy_image.py BOOT_SECTOR LOADER PROGRAM OUTPUT [--mode MODE]
"""

import argparse
import struct
import sys

SECTOR = 512
TOTAL_SECTORS = 2880          # 80 cylinders, 2 heads, 18 sectors a track
SECTORS_PER_TRACK = 18
HEADS = 2
RESERVED_SECTORS = 8          # the boot sector and the loader's seven
FATS = 2
SECTORS_PER_FAT = 9
ROOT_ENTRIES = 224
MEDIA = 0xF0
SERIAL = 0x58564E54           # "TNVX"
LABEL = b"TORVANIX   "
# 2026-01-01 12:00:00, as FAT dates and times pack it.
DATE = (2026 - 1980) << 9 | 1 << 5 | 1
TIME = 12 << 11
# The room REPORT.TXT must find behind it, a report of some 170 KB written with CR LF and room
# to grow.
REPORT_ROOM = 512 * 1024
PLACEHOLDER = b"torvanix has not run from this floppy yet.\r\n"


def parameter_block():
    """Bytes 3 to 61 of the boot sector: OEM name, BIOS parameter block, extended block."""
    return (b"TORVANIX"
            + struct.pack("<HBHBHHBHHHII", SECTOR, 1, RESERVED_SECTORS, FATS, ROOT_ENTRIES,
                          TOTAL_SECTORS, MEDIA, SECTORS_PER_FAT, SECTORS_PER_TRACK, HEADS, 0, 0)
            + struct.pack("<BBBI", 0, 0, 0x29, SERIAL) + LABEL + b"FAT12   ")


def directory_entry(name, attributes, cluster, size):
    return struct.pack("<11sBBBHHHHHHHI", name, attributes, 0, 0, TIME, DATE, DATE, 0, TIME,
                       DATE, cluster, size)


def set_fat_entry(fat, cluster, value):
    """Sets the 12-bit entry of cluster: two entries share three bytes."""
    offset = cluster * 3 // 2
    pair = fat[offset] | fat[offset + 1] << 8
    pair = (pair & 0xF000) | value if cluster % 2 == 0 else (pair & 0x000F) | value << 4
    fat[offset] = pair & 0xFF
    fat[offset + 1] = pair >> 8


def build(boot_sector, loader, program, mode):
    if len(boot_sector) != SECTOR or boot_sector[510:] != b"\x55\xAA":
        raise ValueError("the boot sector is not one sector ending in 55 AA")
    if len(loader) > (RESERVED_SECTORS - 1) * SECTOR:
        raise ValueError("the loader needs %d bytes, the reserved sectors hold %d"
                         % (len(loader), (RESERVED_SECTORS - 1) * SECTOR))
    image = bytearray(TOTAL_SECTORS * SECTOR)
    image[:SECTOR] = boot_sector
    image[3:62] = parameter_block()
    image[SECTOR:SECTOR + len(loader)] = loader
    fat = bytearray(SECTORS_PER_FAT * SECTOR)
    fat[:3] = bytes([MEDIA, 0xFF, 0xFF])
    root_sector = RESERVED_SECTORS + FATS * SECTORS_PER_FAT
    data_sector = root_sector + ROOT_ENTRIES * 32 // SECTOR
    clusters = TOTAL_SECTORS - data_sector
    # Each file in clusters that follow each other, from cluster 2 on.
    entries = [directory_entry(LABEL, 0x08, 0, 0)]
    next_cluster = 2
    files = [(b"TORVANIXBIN", program), (b"TORVANIXCFG", mode.encode() + b"\r\n"),
             (b"REPORT  TXT", PLACEHOLDER)]
    for name, contents in files:
        count = (len(contents) + SECTOR - 1) // SECTOR
        first = next_cluster if count else 0
        for i in range(count):
            cluster = next_cluster + i
            set_fat_entry(fat, cluster, cluster + 1 if i + 1 < count else 0xFFF)
            at = (data_sector + cluster - 2) * SECTOR
            image[at:at + SECTOR] = contents[i * SECTOR:(i + 1) * SECTOR].ljust(SECTOR, b"\0")
        next_cluster += count
        entries.append(directory_entry(name, 0x20, first, len(contents)))
    free = (clusters + 2 - next_cluster) * SECTOR
    if free < REPORT_ROOM:
        raise ValueError("the floppy keeps %d bytes for the report, wanted %d" % (free, REPORT_ROOM))
    for copy in range(FATS):
        at = (RESERVED_SECTORS + copy * SECTORS_PER_FAT) * SECTOR
        image[at:at + len(fat)] = fat
    directory = b"".join(entries)
    image[root_sector * SECTOR:root_sector * SECTOR + len(directory)] = directory
    return bytes(image)


def main(arguments):
    usage = next(line for line in __doc__.splitlines() if line.startswith("Usage: "))
    parser = argparse.ArgumentParser(usage=usage[len("Usage: "):])
    parser.add_argument("boot_sector")
    parser.add_argument("loader")
    parser.add_argument("program")
    parser.add_argument("output")
    parser.add_argument("--mode", default="menus")
    options = parser.parse_args(arguments)
    inputs = []
    for path in (options.boot_sector, options.loader, options.program):
        with open(path, "rb") as file:
            inputs.append(file.read())
    try:
        image = build(*inputs, options.mode)
    except ValueError as error:
        print("floppy_image.py: %s" % error, file=sys.stderr)
        return 1
    with open(options.output, "wb") as file:
        file.write(image)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
