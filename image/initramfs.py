"""Writes the guest's initramfs: every file, folder and symbolic link under a staging folder,
plus the console's device node, as one "newc" cpio archive (the format the kernel unpacks).

Every entry belongs to root and carries the same time, so the same files give the same bytes
on every build, and the device node needs no root rights to make: it exists only in the
archive. The kernel opens /dev/console for the first process before anything can mount
devtmpfs, so the node has to be in the archive itself.

Usage: initramfs.py STAGING_FOLDER ARCHIVE
"""
import os
import stat
import sys
from pathlib import Path

MAGIC = b"070701"  # newc: ASCII hexadecimal fields, no checksum
TRAILER = "TRAILER!!!"  # the name of the entry that ends an archive
CONSOLE = ("dev/console", stat.S_IFCHR | 0o600, 5, 1)  # /dev/console is character 5, 1
MTIME = 0  # the same time on every entry


def padded(data):
    """The data followed by zero bytes up to a multiple of four, as newc aligns each part."""
    return data + b"\0" * (-len(data) % 4)


def entry(inode, name, mode, data=b"", rdev=(0, 0)):
    """One archive entry: its header and name, aligned, then its data, aligned."""
    encoded = name.encode() + b"\0"
    fields = [inode, mode, 0, 0, 2 if stat.S_ISDIR(mode) else 1, MTIME, len(data),
              0, 0, rdev[0], rdev[1], len(encoded), 0]
    header = MAGIC + b"".join(b"%08X" % field for field in fields)
    return padded(header + encoded) + padded(data)


def staged_entries(staging):
    """(name, mode, data) for everything under the staging folder, parents before children."""
    for path in sorted(staging.rglob("*")):
        name = path.relative_to(staging).as_posix()
        info = path.lstat()
        kind = stat.S_IFMT(info.st_mode)
        permissions = stat.S_IMODE(info.st_mode)
        if kind == stat.S_IFLNK:
            yield name, stat.S_IFLNK | 0o777, os.readlink(path).encode()
        elif kind == stat.S_IFDIR:
            yield name, stat.S_IFDIR | permissions, b""
        elif kind == stat.S_IFREG:
            yield name, stat.S_IFREG | permissions, path.read_bytes()
        else:
            raise SystemExit("initramfs.py: %s is neither a file, a folder nor a link" % path)


def archive(staging):
    """The whole archive's bytes; the kernel needs no size beyond the trailer's alignment."""
    names = set()
    parts = []
    for name, mode, data in staged_entries(staging):
        names.add(name)
        parts.append(entry(len(parts) + 1, name, mode, data))
    console, mode, major, minor = CONSOLE
    assert "dev" in names and console not in names, "the staging folder needs an empty dev/"
    parts.append(entry(len(parts) + 1, console, mode, rdev=(major, minor)))
    parts.append(entry(0, TRAILER, 0))
    return b"".join(parts)


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    staging, output = Path(arguments[0]), Path(arguments[1])
    output.write_bytes(archive(staging))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
