#!/usr/bin/env python3
"""The man page's samples of the --compare reports, filled in from the program's output.

A sample is a .EX block that starts with the command, as typed, and that a comment line
just above names the lines of the command's report it shows, "last" for its last line; a
gap between them is a line "...":

    .\\" sample: lines 1-5 last of the report below
    .EX
    $ torvanix \\-\\-compare 10000 \\-\\-seed 42
    (the report's lines 1 to 5, "...", then its last line)
    .EE

    man_samples.py --write PROGRAM    run each sample's command with PROGRAM and rewrite the
                                      lines of every sample in man/torvanix.1
"""
import re
import shlex
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path

MAN_PAGE = Path(__file__).resolve().parent.parent / "man" / "torvanix.1"
MARKER = re.compile(r'^\.\\" sample: lines ([0-9 -]+(?: last)?) of the report below$')
LAST = 0  # the number that stands for the report's last line
PROMPT = "$ torvanix "
GAP = "..."


@dataclass
class Sample:
    arguments: list  # the command's arguments, the program's name left out
    numbers: list  # the report's line numbers shown, from 1, in order; LAST for the last
    shown: list  # the report's lines as the man page shows them, unescaped, gaps left out
    first: int  # the index in the man page's lines of the block's command line
    end: int  # the index of its ".EE"


def roff(text):
    """A line of output as roff shows it in a .EX block."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def unroff(text):
    """The line of output that roff shows for a line of a .EX block written by roff()."""
    return text.replace("\\&", "").replace("\\-", "-").replace("\\e", "\\")


def line_numbers(ranges):
    """The numbers of "1-3 26-27 last": 1, 2, 3, 26, 27, LAST."""
    numbers = []
    for piece in ranges.split():
        if piece == "last":
            numbers.append(LAST)
            continue
        low, _, high = piece.partition("-")
        numbers.extend(range(int(low), int(high or low) + 1))
    return numbers


def report_line(lines, number):
    """The report's line of that number, LAST for its last one."""
    return lines[-1] if number == LAST else lines[number - 1]


def samples(man_lines):
    """Every sample of the man page, from its lines."""
    found = []
    for index, line in enumerate(man_lines):
        marker = MARKER.match(line)
        if not marker:
            continue
        first = index + 2
        if man_lines[index + 1] != ".EX" or not unroff(man_lines[first]).startswith(PROMPT):
            raise ValueError("line %d: a sample marker needs .EX and the command below it"
                             % (index + 1))
        end = man_lines.index(".EE", first)
        numbers = line_numbers(marker.group(1))
        shown = [unroff(text) for text in man_lines[first + 1:end] if unroff(text) != GAP]
        arguments = shlex.split(unroff(man_lines[first])[len(PROMPT):])
        found.append(Sample(arguments, numbers, shown, first, end))
    return found


def report_lines(program, arguments):
    """The lines of the report the program prints for arguments."""
    result = subprocess.run([program, *arguments], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, text=True, check=True, timeout=600)
    return result.stdout.splitlines()


def block(sample, lines):
    """The lines between a sample's command line and its .EE, from the report's lines."""
    written = []
    for number in sample.numbers:
        if written and number != previous + 1:
            written.append("\\&" + GAP)
        written.append(roff(report_line(lines, number)))
        previous = number
    return written


def write(program):
    man_lines = MAN_PAGE.read_text(encoding="utf-8").splitlines()
    # From the last sample up, so that the indices of those above stay right.
    for sample in reversed(samples(man_lines)):
        man_lines[sample.first + 1:sample.end] = block(sample,
                                                       report_lines(program, sample.arguments))
    MAN_PAGE.write_text("\n".join(man_lines) + "\n", encoding="utf-8")
    return 0


def main(arguments):
    if len(arguments) == 2 and arguments[0] == "--write":
        return write(arguments[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
