#!/usr/bin/env python3
"""Checks that a bare PC's report on the software unit is the Linux program's: the stored
software report, line for line, but for the bare PC's heading before it, the bare machine's
own probes between the instruction probes' lines and their summaries and after those, and the
last summary, which counts them too.

Usage: software_report.py SERIAL_LOG STORED_REPORT
"""
import re
import sys

BARE_GROUPS = {"#mf", "irq13", "fnstenv/pm", "fnstenv/real", "fnsave/pm", "fnsave/real"}
TOTAL = re.compile(r"^(?P<passed>\d+) passed, (?P<failed>\d+) failed$")


def body(lines):
    """The report's lines after its heading (up to the line of CR0), without the bare
    machine's groups and the last two lines."""
    start = next(i for i, line in enumerate(lines) if line.startswith("cr0: ")) + 1
    kept = [line for line in lines[start:-2]
            if re.split(r"\s{2,}", line, maxsplit=1)[0] not in BARE_GROUPS]
    return kept, lines[-2]


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    with open(arguments[0], encoding="utf-8", errors="replace") as log:
        lines = [line for line in log.read().replace("\r", "").split("\n") if line]
    with open(arguments[1], encoding="utf-8") as stored_file:
        stored = stored_file.read().splitlines()
    kept, total = body(lines)
    wrong = []
    if kept != stored[:-1]:
        first = next((i for i, (a, b) in enumerate(zip(kept, stored)) if a != b),
                     min(len(kept), len(stored) - 1))
        wrong.append("line %d differs: %r against the stored %r"
                     % (first + 1, kept[first] if first < len(kept) else None,
                        stored[first] if first < len(stored) else None))
    ours, theirs = TOTAL.match(total), TOTAL.match(stored[-1])
    if not ours or int(ours["passed"]) < int(theirs["passed"]):
        wrong.append("the last summary %r counts fewer than the stored %r" % (total, stored[-1]))
    if wrong:
        print("\n".join("FAIL: " + line for line in wrong))
        return 1
    print("the software unit's report: the stored one, %d lines, then %s" % (len(kept), total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
