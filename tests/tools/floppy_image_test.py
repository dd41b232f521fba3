#!/usr/bin/env python3
"""The floppy's image as floppy_image.py lays it out, read back by its own layout here: the
parameter block, the loader in the reserved sectors, each file in clusters that follow each
other with REPORT.TXT last and the free clusters behind it, and a program too large for the
report's room refused."""

import pathlib
import struct
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools"))
import floppy_image  # noqa: E402

BOOT = bytes(510) + b"\x55\xAA"
LOADER = bytes(range(256)) * 4
PROGRAM = bytes((i * 7) % 251 for i in range(5000))


def fat_entry(image, cluster):
    offset = floppy_image.RESERVED_SECTORS * 512 + cluster * 3 // 2
    pair = image[offset] | image[offset + 1] << 8
    return pair & 0xFFF if cluster % 2 == 0 else pair >> 4


def entries(image):
    """{name: (first cluster, size)} of the root directory's files."""
    root = (floppy_image.RESERVED_SECTORS + 2 * floppy_image.SECTORS_PER_FAT) * 512
    found = {}
    for i in range(floppy_image.ROOT_ENTRIES):
        entry = image[root + 32 * i:root + 32 * (i + 1)]
        if entry[0] == 0:
            break
        if entry[11] & 0x08 == 0:
            found[entry[:11]] = struct.unpack("<HI", entry[26:32])
    return found


class FloppyImageTest(unittest.TestCase):
    def test_the_files_lie_in_one_piece_each_the_report_last(self):
        image = floppy_image.build(BOOT, LOADER, PROGRAM, "check")
        self.assertEqual(len(image), 1474560)
        self.assertEqual(image[3:11], b"TORVANIX")
        self.assertEqual(struct.unpack("<HBHBHHBHHH", image[11:28]),
                         (512, 1, 8, 2, 224, 2880, 0xF0, 9, 18, 2))
        self.assertEqual(image[510:512], b"\x55\xAA")
        self.assertEqual(image[512:512 + len(LOADER)], LOADER)
        files = entries(image)
        self.assertEqual(list(files), [b"TORVANIXBIN", b"TORVANIXCFG", b"REPORT  TXT"])
        self.assertEqual(files[b"TORVANIXBIN"], (2, 5000))
        self.assertEqual(files[b"TORVANIXCFG"], (12, 7))
        data = (8 + 18 + 14) * 512
        self.assertEqual(image[data:data + 5000], PROGRAM)
        self.assertEqual(image[data + 10 * 512:data + 10 * 512 + 7], b"check\r\n")
        chain = [fat_entry(image, cluster) for cluster in range(2, 15)]
        self.assertEqual(chain, list(range(3, 12)) + [0xFFF, 0xFFF, 0xFFF, 0])
        self.assertEqual(image[8 * 512:17 * 512], image[17 * 512:26 * 512], "the FATs alike")
        self.assertTrue(all(fat_entry(image, c) == 0 for c in range(14, 2842)), "free behind")
        self.assertEqual(floppy_image.build(BOOT, LOADER, PROGRAM, "check"), image)

    def test_what_does_not_fit_is_refused(self):
        with self.assertRaisesRegex(ValueError, "keeps .* bytes for the report"):
            floppy_image.build(BOOT, LOADER, bytes(1000000), "check")
        with self.assertRaisesRegex(ValueError, "the loader needs"):
            floppy_image.build(BOOT, bytes(8 * 512), PROGRAM, "check")
        with self.assertRaisesRegex(ValueError, "55 AA"):
            floppy_image.build(bytes(512), LOADER, PROGRAM, "check")


if __name__ == "__main__":
    unittest.main()
