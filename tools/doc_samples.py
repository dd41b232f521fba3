#!/usr/bin/env python3
"""The samples of the program's reports in the man page and the README, filled in from its
output.

A sample is a block of example lines (.EX to .EE in the man page, a ``` block in the README)
just below a marker line that names the lines of a report it shows and the command:

    .\\" sample: lines SELECTION of the report below
    .\\" sample: lines SELECTION of torvanix ARGUMENTS[, padding shortened]
    <!-- sample: lines SELECTION of torvanix ARGUMENTS[, padding shortened] -->
    <!-- sample: lines SELECTION of the file NAME[, padding shortened] -->

"of the report below" (the man page only) takes the command from the block's first line,
"$ torvanix ARGUMENTS" as typed; "of the file NAME" takes the lines of a report that
another program keeps (the serial report of `make test-image`, its line ends and the
kernel's messages between its lines left out). SELECTION names the report's lines in the
order shown:
    N or N-M   the lines of those numbers, from 1
    last       the last line
    "REGEX"    the first line that REGEX matches from its start, its runs of blanks read as
               one; "REGEX"+ takes the indented lines below it too (a row's examples)
    ...        a line "..." where lines are left out
"padding shortened" cuts the runs of two blanks or more that pad the columns: the first
column is two blanks wider than its widest entry among the lines shown, and every other run
is two blanks.

    doc_samples.py --write PROGRAM [FOLDER]
        run each sample's command with PROGRAM and rewrite the lines of every sample in
        man/torvanix.1 and README.md; those of a file from FOLDER, where it holds the file
    doc_samples.py --check-files FOLDER
        exit 1, showing the difference, when a sample of a file that FOLDER holds is not
        that file's (its kernel line aside, as the distribution's kernel moves on)
"""
import difflib
import re
import shlex
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DOCUMENTS = (ROOT / "man" / "torvanix.1", ROOT / "README.md")
ROFF_MARKER = re.compile(r'^\.\\" sample: lines (.+)$')
MARKDOWN_MARKER = re.compile(r"^<!-- sample: lines (.+) -->$")
PROMPT = "$ torvanix "
GAP = "..."
SHORTENED = ", padding shortened"
COLUMN_GAP = re.compile(r"  +")


@dataclass
class Sample:
    arguments: list  # the command's arguments, the program's name left out; [] for a file
    selection: list  # the selectors: ("lines", first, last), ("last",), ("match", regex, below)
    #                  or ("gap",)
    shortened: bool  # the padding shortened
    shown: list  # the sample's lines as the document shows them, unescaped
    first: int  # the index in the document's lines of the sample's first line
    end: int  # the index of the line that closes the block
    roff: bool  # in the man page, else the README
    file: str = ""  # the name of the file whose lines the sample shows, if any


def roff(text):
    """A line of output as roff shows it in a .EX block."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    return "\\&" + text if text.startswith((".", "'")) else text


def unroff(text):
    """The line of output that roff shows for a line of a .EX block written by roff()."""
    return text.replace("\\&", "").replace("\\-", "-").replace("\\e", "\\")


def parse_selection(text):
    """The selectors of a marker's SELECTION, and what follows it ("of ...")."""
    selection = []
    for token in re.finditer(r'"([^"]*)"(\+?)|(\S+)', text):
        word = token.group(3)
        if word == "of":
            return selection, text[token.end():].strip()
        if word is None:
            selection.append(("match", re.compile(token.group(1)), token.group(2) == "+"))
        elif word == "last":
            selection.append(("last",))
        elif word == GAP:
            selection.append(("gap",))
        elif re.fullmatch(r"\d+(-\d+)?", word):
            low, _, high = word.partition("-")
            selection.append(("lines", int(low), int(high or low)))
        else:
            raise ValueError("no selector '%s'" % word)
    raise ValueError("a sample marker without 'of': " + text)


def samples_of(lines, is_roff):
    """Every sample of a document, from its lines."""
    found = []
    marker_form, opening = (ROFF_MARKER, ".EX") if is_roff else (MARKDOWN_MARKER, "```")
    closing = ".EE" if is_roff else "```"
    for index, line in enumerate(lines):
        marker = marker_form.match(line)
        if not marker:
            continue
        if lines[index + 1] != opening:
            raise ValueError("line %d: a sample marker needs %s below it" % (index + 1, opening))
        selection, source = parse_selection(marker.group(1))
        shortened = source.endswith(SHORTENED)
        source = source[:-len(SHORTENED)] if shortened else source
        first = index + 2
        end = lines.index(closing, first)
        shown = [unroff(text) if is_roff else text for text in lines[first:end]]
        if source == "the report below" and is_roff and shown[0].startswith(PROMPT):
            arguments = shlex.split(shown[0][len(PROMPT):])
            first += 1
            shown = shown[1:]
        elif source.startswith("torvanix "):
            arguments = shlex.split(source[len("torvanix "):])
        elif source.startswith("the file "):
            found.append(Sample([], selection, shortened, shown, first, end, is_roff,
                                source[len("the file "):]))
            continue
        else:
            raise ValueError("line %d: no command for the sample" % (index + 1))
        found.append(Sample(arguments, selection, shortened, shown, first, end, is_roff))
    return found


def samples(path):
    """Every sample of the document at path."""
    return samples_of(path.read_text(encoding="utf-8").splitlines(), path.suffix != ".md")


def chosen(sample, report):
    """The report's lines that sample shows, in order, None for a gap."""
    picked = []
    for selector in sample.selection:
        if selector[0] == "gap":
            picked.append(None)
        elif selector[0] == "last":
            picked.append(report[-1])
        elif selector[0] == "lines":
            picked.extend(report[selector[1] - 1:selector[2]])
        else:
            _, regex, below = selector
            index = next((i for i, text in enumerate(report)
                          if regex.match(" ".join(text.split()))), None)
            if index is None:
                raise ValueError("no line of the report of %s matches '%s'"
                                 % (" ".join(sample.arguments) or sample.file, regex.pattern))
            picked.append(report[index])
            while below and index + 1 < len(report) and report[index + 1].startswith(" "):
                index += 1
                picked.append(report[index])
    return picked


def shorten(texts):
    """The lines with their first column two blanks wider than its widest entry and every
    other run of padding cut to two blanks."""
    rows = [COLUMN_GAP.split(text.strip(), maxsplit=1) for text in texts]
    width = max((len(row[0]) for row in rows if len(row) > 1), default=0)
    return [row[0].ljust(width + 2) + COLUMN_GAP.sub("  ", row[1]) if len(row) > 1 else row[0]
            for row in rows]


def shown_lines(sample, report):
    """The sample's lines as the document shows them (unescaped), from the report's lines."""
    picked = chosen(sample, report)
    texts = [text for text in picked if text is not None]
    texts = iter(shorten(texts) if sample.shortened else texts)
    return [GAP if text is None else next(texts) for text in picked]


def file_lines(path):
    """The report lines of a file that another program keeps: its lines without their line
    ends, the kernel's messages ("[   1.234567] ...") left out."""
    lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
    return [line.rstrip("\r") for line in lines if not re.match(r"\[ *\d+\.\d+\] ", line)]


def report_lines(program, arguments):
    """The lines of the report the program prints for arguments (status 0 or 1)."""
    result = subprocess.run([program, *arguments], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, text=True, check=False, timeout=600)
    if result.returncode not in (0, 1):
        raise RuntimeError("torvanix %s: status %d" % (" ".join(arguments), result.returncode))
    return result.stdout.splitlines()


def write(program, folder=None):
    reports = {}
    for path in DOCUMENTS:
        lines = path.read_text(encoding="utf-8").splitlines()
        # From the last sample up, so that the indices of those above stay right.
        for sample in reversed(samples(path)):
            if sample.file:
                if folder is None or not (Path(folder) / sample.file).exists():
                    continue
                report = file_lines(Path(folder) / sample.file)
            else:
                key = tuple(sample.arguments)
                if key not in reports:
                    reports[key] = report_lines(program, sample.arguments)
                report = reports[key]
            shown = shown_lines(sample, report)
            if sample.roff:
                shown = ["\\&" + GAP if text == GAP else roff(text) for text in shown]
            lines[sample.first:sample.end] = shown
        path.write_text("\n".join(lines) + "\n", encoding="utf-8")
    return 0


def check_files(folder):
    """0 when every sample of a file in folder shows that file's lines, else 1."""
    status = 0
    for path in DOCUMENTS:
        for sample in samples(path):
            if not sample.file or not (Path(folder) / sample.file).exists():
                continue
            real = shown_lines(sample, file_lines(Path(folder) / sample.file))
            if [line for line in real if not line.startswith("kernel:")] != \
                    [line for line in sample.shown if not line.startswith("kernel:")]:
                sys.stdout.writelines(difflib.unified_diff(
                    [line + "\n" for line in sample.shown], [line + "\n" for line in real],
                    "the sample of %s in %s" % (sample.file, path.name),
                    str(Path(folder) / sample.file)))
                status = 1
    return status


def main(arguments):
    if len(arguments) in (2, 3) and arguments[0] == "--write":
        return write(*arguments[1:])
    if len(arguments) == 2 and arguments[0] == "--check-files":
        return check_files(arguments[1])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
