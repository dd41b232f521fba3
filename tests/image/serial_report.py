"""Checks the report that a booted image wrote to its serial port against the same program's
report on this machine: complete (the machine's description, every probe of every
instruction, the summary and the exit line), failing exactly the instructions named as the
emulator's own faults (which may be the basic arithmetic's, where the emulator's status word
goes wrong), and clearing everything else. A kernel message that the console interleaves
with the report is skipped; an instruction the CPU does not have (FISTTP before SSE3, FCOMI
before the P6) may stand as one line that says so, and then cannot be among the faults.

Prints the report's summary (the machine, the faulty instructions' lines, the last two lines)
and exits 0 when it passes; otherwise prints each finding and exits 1.

Usage: serial_report.py SERIAL_LOG REFERENCE_REPORT [--faults A,B] [--flag F] [--no-flag F]
                        [--fields A,B] [--case-faults A,B] [--group NAME:PROBES]
  REFERENCE_REPORT  `torvanix --check --instructions` of the same program, on any unit (or
                    `torvanix --check`, where the cases are checked too)
  --faults          the instructions expected to fail (mnemonics as the summary names them),
                    or '*' for any: the report is checked complete, and its faults listed
  --flag/--no-flag  a flag the machine's x87 or SSE flags must or must not list (repeatable)
  --fields          the fields that describe the machine (default: the Linux image's)
  --case-faults     check the cases too: every case of the reference's, failing these alone
                    (named by type and name, "Double tan 1"), or '*' for any
  --group           a group of probes beyond the reference's, with its count (repeatable)
"""
import argparse
import re
import sys
from collections import Counter

KERNEL_MESSAGE = re.compile(r"^\[\s*\d+\.\d+\] ")  # printk's time stamp
MACHINE_FIELDS = ("cpu", "x87 flags", "sse flags", "board", "kernel")
SUMMARY = re.compile(r"^(?P<name>\S+(?: m\d+\S*)?)\s+(?P<probes>\d+) probes?: .*\b(?P<failed>\d+) failed"
                     r"(?: \((?:\d+ by the status word alone|\d+ with no trap at FWAIT)"
                     r"(?:, \d+ with no trap at FWAIT)?\))?$")
TOTAL = re.compile(r"^(?P<passed>\d+) passed, (?P<failed>\d+) failed$")
EXIT = re.compile(r"^torvanix exit (?P<status>\d+)$")
CASE = re.compile(r"^(?P<name>\S.*?)\s{2,}(?P<type>Single|Double)\s{2,}.*\s(?P<verdict>PASS|FAIL)$")

def report_lines(text):
    """The report's lines without the serial line's carriage returns and kernel messages."""
    lines = text.replace("\r", "").split("\n")
    return [line for line in lines if line and not KERNEL_MESSAGE.match(line)]


def summaries(lines):
    """{instruction: (probes, failed)} from the summary lines, in their order."""
    found = {}
    for line in lines:
        match = SUMMARY.match(line)
        if match:
            found[match["name"]] = (int(match["probes"]), int(match["failed"]))
    return found


NOT_SUPPORTED = re.compile(r"^(?P<name>\S+(?: m\d+\S*)?)\s+not supported by this CPU$")


def unsupported(lines):
    """The instructions whose summary says the CPU does not have them."""
    return {match["name"] for match in map(NOT_SUPPORTED.match, lines) if match}


def probe_counts(lines, names):
    """How many probe lines each instruction has: a line that starts with its mnemonic and
    two spaces and is not its summary line."""
    counts = Counter()
    for line in lines:
        mnemonic = re.split(r"\s{2,}", line, maxsplit=1)[0]
        if mnemonic in names and not SUMMARY.match(line):
            counts[mnemonic] += 1
    return counts


def machine(lines, wanted=MACHINE_FIELDS):
    """{field: value} of the machine's description at the top of the report."""
    fields = {}
    for line in lines:
        name, colon, value = line.partition(":")
        if colon and name in wanted and name not in fields:
            fields[name] = value.strip()
    return fields


def cases(lines):
    """{case: verdict} of the case lines, each case named by its type and name: "Double tan 1"
    (the same name stands for a Single and a Double case)."""
    return {match["type"] + " " + match["name"]: match["verdict"]
            for match in map(CASE.match, lines) if match}


def case_findings(lines, reference, case_faults):
    """Each case of the reference that is missing, or fails where it should pass or the
    other way round."""
    found = cases(lines)
    wrong = []
    for name in cases(reference):
        if name not in found:
            wrong.append("case %s: no line" % name)
        elif (found[name] == "FAIL") != (name in case_faults):
            wrong.append("case %s: %s" % (name, "fails" if found[name] == "FAIL"
                                          else "expected to fail, but passes"))
    return wrong


def findings(lines, reference, faults, flags, no_flags, fields=MACHINE_FIELDS, case_faults=None,
             groups=()):
    """Each way the report falls short, as a sentence."""
    wrong = []
    described = machine(lines, fields)
    wrong += ["no '%s:' line describes the machine" % f for f in fields if f not in described]
    words = (described.get("x87 flags", "") + " " + described.get("sse flags", "")).replace(";", " ").split()
    wrong += ["the flags do not list %s" % f for f in flags if f not in words]
    wrong += ["the flags list %s" % f for f in no_flags if f in words]
    expected = summaries(reference)
    expected.update({name: (probes, 0) for name, probes in groups})
    found = summaries(lines)
    counts = probe_counts(lines, expected)
    for name, (probes, _) in expected.items():
        if name.split("/")[0] in unsupported(lines):
            continue  # a CPU without the instruction (FISTTP before SSE3) leaves it out
        if name not in found:
            wrong.append("%s: no summary line" % name)
        elif found[name][0] != probes or counts[name] != probes:
            wrong.append("%s: %d probes in the summary and %d lines, wanted %d"
                         % (name, found[name][0], counts[name], probes))
    failing = {name for name, (_, failed) in found.items() if failed}
    if faults == {"*"}:
        faults = failing
    lacking = {name for name in faults if name.split("/")[0] in unsupported(lines)}
    wrong += ["%s: expected to fail, but passes" % name
              for name in sorted(faults - failing - lacking)]
    wrong += ["%s: fails" % name for name in sorted(failing - faults)]
    totals = [TOTAL.match(line) for line in lines if TOTAL.match(line)]
    exits = [EXIT.match(line) for line in lines if EXIT.match(line)]
    if len(totals) != 1 or len(exits) != 1:
        return wrong + ["%d summary and %d exit lines, wanted one of each" % (len(totals), len(exits))]
    failed = int(totals[0]["failed"])
    case_failures = 0
    if case_faults == {"*"}:
        case_faults = {name for name, verdict in cases(lines).items() if verdict == "FAIL"}
    if case_faults is not None:
        wrong += case_findings(lines, reference, case_faults)
        case_failures = sum(verdict == "FAIL" for verdict in cases(lines).values())
    if failed != sum(f for _, f in found.values()) + case_failures:
        wrong.append("the last line counts %d failures, the instructions' lines more or fewer" % failed)
    if int(exits[0]["status"]) != (1 if failed else 0):
        wrong.append("exit status %s with %d failures" % (exits[0]["status"], failed))
    return wrong


def summary_text(lines, faults, fields=MACHINE_FIELDS):
    """The lines a closing note quotes: the machine, the failed cases, the faulty
    instructions, the totals."""
    shown = [line for line in lines if line.partition(":")[0] in fields]
    shown += [line for line in lines if CASE.match(line) and CASE.match(line)["verdict"] == "FAIL"]
    shown += [line for line in lines if SUMMARY.match(line) and SUMMARY.match(line)["name"] in faults]
    shown += [line for line in lines if TOTAL.match(line) or EXIT.match(line)]
    return "\n".join(shown)


def main(arguments):
    usage = next(line for line in __doc__.splitlines() if line.startswith("Usage: "))
    parser = argparse.ArgumentParser(usage=usage[len("Usage: "):])
    parser.add_argument("serial_log")
    parser.add_argument("reference_report")
    parser.add_argument("--faults", default="")
    parser.add_argument("--flag", action="append", default=[])
    parser.add_argument("--no-flag", action="append", default=[])
    parser.add_argument("--fields", default=",".join(MACHINE_FIELDS))
    parser.add_argument("--case-faults", default=None)
    parser.add_argument("--group", action="append", default=[])
    options = parser.parse_args(arguments)
    with open(options.serial_log, encoding="utf-8", errors="replace") as log:
        lines = report_lines(log.read())
    with open(options.reference_report, encoding="utf-8") as reference:
        reference_lines = report_lines(reference.read())
    faults = {name for name in options.faults.split(",") if name}
    fields = tuple(options.fields.split(","))
    case_faults = (None if options.case_faults is None
                   else {name for name in options.case_faults.split(",") if name})
    groups = [(name, int(probes)) for name, _, probes in
              (group.rpartition(":") for group in options.group)]
    wrong = findings(lines, reference_lines, faults, options.flag, options.no_flag, fields,
                     case_faults, groups)
    if wrong:
        print("\n".join("FAIL: " + line for line in wrong))
        return 1
    if faults == {"*"}:
        faults = {name for name, (_, failed) in summaries(lines).items() if failed}
    print(summary_text(lines, faults, fields))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
