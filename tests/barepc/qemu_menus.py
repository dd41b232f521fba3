#!/usr/bin/env python3
"""Boots the bare PC's floppy in its default mode, the menus, under qemu-system-i386 -cpu 486
(software emulation, never KVM) and drives them through QEMU's monitor (QMP) as a person
would: the Main Menu, the addition benchmark with its operands typed in both phases, back to
the Main Menu, the self-test, and Terminate Test, which switches the machine off through
QEMU's isa-debug-exit device (QEMU's status 2 x 0 + 1). A second boot presses Ctrl-Break in
an entry, which ends the program with "*Break*" the same way.

The screen is read from the guest's own text cells at B8000h (the monitor's pmemsave), so the
checks see the character codes exactly as the program wrote them, and every key is a PC scan
code (the monitor's send-key); each step waits for the screen text it expects, up to a limit
that a busy machine stays far inside, and never sleeps blindly. Prints the time from power-on
to the Main Menu and leaves each screen it checked as text in FOLDER/menus-*.txt.

Usage: qemu_menus.py FLOPPY_FOLDER    Exit 77 (skipped) without qemu-system-i386.
"""

import json
import os
import pathlib
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time

LIMIT_SECONDS = 60
ROWS, COLUMNS = 25, 80
# The keys the drive types, as QEMU's key codes.
KEY_CODES = {".": "dot", ",": "comma", "\r": "ret", " ": "spc", "-": "minus"}


class Monitor:
    """QEMU's machine protocol on a Unix socket: one command at a time, its answer awaited."""

    def __init__(self, path):
        deadline = time.monotonic() + LIMIT_SECONDS
        while True:
            try:
                self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.socket.connect(path)
                break
            except OSError:
                self.socket.close()
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.02)
        self.reader = self.socket.makefile("r")
        self.read_answer()  # the greeting
        self.command("qmp_capabilities")

    def read_answer(self):
        while True:
            line = self.reader.readline()
            if not line:
                raise EOFError("QEMU closed its monitor")
            message = json.loads(line)
            if "event" not in message:
                return message

    def command(self, name, **arguments):
        self.socket.sendall(json.dumps({"execute": name, "arguments": arguments}).encode() + b"\n")
        answer = self.read_answer()
        if "error" in answer:
            raise RuntimeError("%s: %s" % (name, answer["error"]))
        return answer.get("return")


class Guest:
    def __init__(self, work, floppy, name):
        self.work = work
        self.name = name
        self.cells = work / ("%s.cells" % name)
        self.serial = work / ("%s.serial" % name)
        socket_path = work / ("%s.qmp" % name)
        self.process = subprocess.Popen(
            ["qemu-system-i386", "-accel", "tcg", "-cpu", "486", "-m", "64", "-display", "none",
             "-no-reboot", "-S", "-drive", "file=%s,if=floppy,format=raw" % floppy,
             "-serial", "file:%s" % self.serial, "-qmp", "unix:%s,server=on,wait=off" % socket_path,
             "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"])
        self.monitor = Monitor(str(socket_path))
        self.started = time.monotonic()
        self.monitor.command("cont")

    def screen(self):
        """The 25 rows of the guest's text cells, each 80 characters."""
        self.monitor.command("pmemsave", val=0xB8000, size=ROWS * COLUMNS * 2,
                             filename=str(self.cells))
        data = self.cells.read_bytes()
        codes = data[0::2]
        return [codes[row * COLUMNS:(row + 1) * COLUMNS].decode("cp437")
                for row in range(ROWS)]

    def wait_for(self, what, condition):
        """Polls the screen until condition(rows) holds; returns the rows, or fails."""
        deadline = time.monotonic() + LIMIT_SECONDS
        while True:
            rows = self.screen()
            if condition(rows):
                return rows
            if time.monotonic() > deadline:
                raise AssertionError("%s: no %s after %d s; the screen:\n%s"
                                     % (self.name, what, LIMIT_SECONDS, "\n".join(rows)))
            time.sleep(0.05)

    def row_is(self, what, row, text):
        return self.wait_for(what, lambda rows: rows[row - 1].rstrip() == text)

    def press(self, *keys):
        """Presses the keys together, as a chord: ["ctrl", "pause"]."""
        self.monitor.command("send-key", keys=[{"type": "qcode", "data": key} for key in keys],
                             **{"hold-time": 20})

    def type(self, text):
        for character in text:
            self.press(KEY_CODES.get(character, character.lower()))

    def enter(self, row, prompt, text):
        """Types text after the prompt on row, each key once the one before it shows, so that
        no key waits in QEMU's queue behind a guest that has not run yet; then Enter."""
        for length in range(1, len(text) + 1):
            self.type(text[length - 1])
            self.row_is("'%s' typed" % text[:length], row, prompt + " " + text[:length])
        self.type("\r")

    def ended(self):
        """Waits for QEMU to end and returns its exit status."""
        try:
            return self.process.wait(LIMIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError("%s: still running %d s after the last key"
                                 % (self.name, LIMIT_SECONDS))

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


MAIN_MENU = [(9, " " * 24 + "Main Menu - Select Option"),
             (11, " " * 20 + "1   Test Simple Operations"),
             (15, " " * 20 + "5   Terminate Test")]
TIME_ROW = re.compile(r"^(START TIME =  |END TIME =    )([01][0-9]|2[0-4]):[0-5][0-9]:[0-5][0-9]$")


def has_rows(expected):
    return lambda rows: all(rows[row - 1].rstrip() == text for row, text in expected)


def keep(folder, name, rows):
    (folder / ("menus-%s.txt" % name)).write_text("\n".join(row.rstrip() for row in rows) + "\n")


def drive_the_menus(guest, folder):
    rows = guest.wait_for("Main Menu", has_rows(MAIN_MENU))
    booted = time.monotonic() - guest.started
    keep(folder, "main", rows)
    # The addition benchmark, both phases with their operands typed.
    guest.type("1")
    keep(folder, "simple", guest.row_is("Simple Operations menu", 5,
                                        " " * 24 + "Simple Operations - Select Option"))
    guest.type("1")
    single = "Please enter two single precision numbers separated by a comma?"
    guest.row_is("Single prompt", 3, single)
    guest.enter(3, single, "1.5,2.5")
    rows = guest.row_is("Single result", 7, "The result is  4  Please hit any key to continue")
    for row in (4, 5):
        if not TIME_ROW.match(rows[row - 1].rstrip()):
            raise AssertionError("row %d is no time reading: '%s'" % (row, rows[row - 1]))
    guest.type(" ")
    double = "Please enter two double precision reals separated by a comma?"
    guest.row_is("Double prompt", 9, double)
    guest.enter(9, double, "1.5,2.5")
    rows = guest.row_is("Double result", 13, "The result is  4  Please hit any key to continue")
    keep(folder, "addition", rows)
    guest.type(" ")
    guest.row_is("Simple Operations menu again", 12, " " * 20 + "6   Return to Main Menu")
    guest.type("6")
    guest.wait_for("Main Menu after Simple Operations", has_rows(MAIN_MENU))
    # The other two sub-menus, each left by its last item.
    guest.type("2")
    keep(folder, "trig", guest.row_is("Trigonometrics menu", 11,
                                      " " * 20 + "5   Return to Main Menu"))
    guest.type("5")
    guest.wait_for("Main Menu after Trigonometrics", has_rows(MAIN_MENU))
    guest.type("3")
    keep(folder, "transc", guest.row_is("Transcendentals menu", 10,
                                        " " * 20 + "4   Return to Main Menu"))
    guest.type("4")
    guest.wait_for("Main Menu after Transcendentals", has_rows(MAIN_MENU))
    # The self-test: QEMU's x87 passes its seven checks.
    guest.type("4")
    rows = guest.row_is("self-test's end", 18, "Hit any key to continue")
    keep(folder, "selftest", rows)
    if rows[15].rstrip() != "PASEED ALL TESTS":
        raise AssertionError("the self-test's verdict: '%s'" % rows[15].rstrip())
    guest.type(" ")
    guest.wait_for("Main Menu after the self-test", has_rows(MAIN_MENU))
    # Terminate Test: the machine off, the exit status 0.
    guest.type("5")
    status = guest.ended()
    if status != 1:
        raise AssertionError("QEMU's status after Terminate Test: %d, not 1" % status)
    if "torvanix exit 0" not in guest.serial.read_text(errors="replace"):
        raise AssertionError("no 'torvanix exit 0' on the serial port")
    return booted


def break_an_entry(guest, folder):
    guest.wait_for("Main Menu", has_rows(MAIN_MENU))
    guest.type("2")
    guest.row_is("Trigonometrics menu", 5, " " * 24 + "Trigonometrics - Select Option")
    guest.type("1")
    single = "Please enter a single precision real?"
    guest.row_is("Single prompt", 3, single)
    guest.type("1")
    guest.row_is("'1' typed", 3, single + " 1")
    guest.press("ctrl", "pause")
    status = guest.ended()
    if status != 1:
        raise AssertionError("QEMU's status after Ctrl-Break: %d, not 1" % status)


def main(arguments):
    if len(arguments) != 1:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    if shutil.which("qemu-system-i386") is None:
        print("qemu-system-i386 is not installed: skipped")
        return 77
    folder = pathlib.Path(arguments[0])
    failures = 0
    with tempfile.TemporaryDirectory() as directory:
        work = pathlib.Path(directory)
        for name, drive in (("menus", drive_the_menus), ("break", break_an_entry)):
            floppy = work / ("%s.img" % name)
            shutil.copy(folder / "torvanix.img", floppy)
            guest = Guest(work, floppy, name)
            try:
                result = drive(guest, folder)
                if name == "menus":
                    print("the Main Menu %.1f s after power-on; every screen as expected" % result)
                else:
                    print("Ctrl-Break in an entry ends the program, the machine off")
            except (AssertionError, RuntimeError, EOFError) as failure:
                print("FAIL: %s" % failure)
                failures += 1
            finally:
                guest.stop()
    if failures:
        return 1
    print("qemu_menus: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
