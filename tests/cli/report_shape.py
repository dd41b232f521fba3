#!/usr/bin/env python3
"""Judges a --check report of any x87 by its shape and verdicts, never by its last bits.

Usage: report_shape.py REPORT STORED_SOFTWARE_REPORT

The stored report of the software unit gives the rows: REPORT must hold the same lines in
the same order, each with the same case or probe, operands, expected result and note. Every
case passes; every probe is exact (its result the expected one), 1 ulp (an 80-bit neighbour
of it) or the maker's choice; each summary line counts the same probes, none failed; the
last line counts every case and probe passed. The results themselves are the unit's own:
real x87s differ in the last bit of the primitives, and in what they leave to their makers.
Exits with status 0 when REPORT holds, 1 with a line per difference otherwise.
"""
import re
import sys

SUMMARY = re.compile(r"(?P<mnemonic>.+?) +(?P<probes>\d+) probes?: (?P<exact>\d+) exact, "
                     r"(?P<one_unit>\d+) within 1 ulp, (?:(?P<makers>\d+) maker's choice, )?"
                     r"(?P<failed>\d+) failed\Z")
LAST = re.compile(r"\d+ passed, \d+ failed\Z")
PASSING = ("exact", "1 ulp", "maker's choice")
# The fields of a case line: name, type, a, b, result, expected, number text, verdict; of a
# probe line: mnemonic, a, b, result, expected, verdict, note.
CASE_KEPT, CASE_RESULT, CASE_EXPECTED = (0, 1, 2, 3, 5), 4, 5
PROBE_KEPT, PROBE_RESULT, PROBE_EXPECTED, PROBE_VERDICT = (0, 1, 2, 4, 6), 3, 4, 5
EXTENDED = re.compile(r"([0-9A-F]{4}):([0-9A-F]{16})\Z")


def fields(line):
    """The columns of a line: they stand at least two blanks apart."""
    return re.split(r" {2,}", line.strip())


def kind(line):
    if LAST.match(line):
        return "last"
    if SUMMARY.match(line):
        return "summary"
    return "case" if fields(line)[-1] in ("PASS", "FAIL") else "probe"


def place(text):
    """The signed place of an 80-bit value among all finite values, or None."""
    match = EXTENDED.match(text)
    if not match:
        return None
    sign_exponent, significand = int(match.group(1), 16), int(match.group(2), 16)
    exponent = sign_exponent & 0x7FFF
    if exponent == 0x7FFF or (exponent and not significand >> 63):
        return None
    magnitude = (exponent << 63 | significand & ~(1 << 63)) if exponent else significand
    return -magnitude if sign_exponent >> 15 else magnitude


# The primitives, whose C1 (the direction of the last bit) is the maker's, and whose PE is
# too where the correctly rounded result is exact.
PRIMITIVES = ("fptan", "fpatan", "fyl2x", "f2xm1", "fsin", "fcos", "fsincos", "fyl2xp1")
STATUS_LETTERS = {"IE", "DE", "ZE", "OE", "UE", "PE", "SF", "C0", "C1", "C2", "C3"}


def split_result(text):
    """(value, status letters) of a result: "3FFF:8000000000000000 PE C1"."""
    words = text.split(" ")
    letters = [w for w in words if w in STATUS_LETTERS]
    return " ".join(w for w in words if w not in STATUS_LETTERS), set(letters)


def chosen(mnemonic, result, expected):
    """The result and the expected one, their maker's status letters left out."""
    (value, letters), (expected_value, expected_letters) = split_result(result), \
        split_result(expected)
    if mnemonic.split("/")[0] in PRIMITIVES:
        makers = {"C1"} | (set() if "PE" in expected_letters else {"PE"})
        letters, expected_letters = letters - makers, expected_letters - makers
    return (value, letters), (expected_value, expected_letters)


def neighbours(result, expected):
    """True for two values one 80-bit value apart, or pairs whose further value is."""
    parts = list(zip(result.split("/"), expected.split("/")))
    apart = [None if place(a) is None or place(b) is None else abs(place(a) - place(b))
             for a, b in parts]
    return None not in apart and max(apart) == 1


def problems(report_lines, stored_lines):
    """One text per way the report departs from the shape of the stored one."""
    if len(report_lines) != len(stored_lines):
        return ["%d lines, not %d" % (len(report_lines), len(stored_lines))]
    found = []
    for number, (line, stored) in enumerate(zip(report_lines, stored_lines), 1):
        line_kind = kind(stored)
        found += ["line %d: %s\n  stored: %s" % (number, problem, stored)
                  for problem in line_problems(line_kind, line, stored)]
    return found


def line_problems(line_kind, line, stored):
    if kind(line) != line_kind:
        return ["not a %s line: %s" % (line_kind, line)]
    if line_kind == "last":
        return [] if line == stored else ["the last line reads " + line]
    if line_kind == "summary":
        return summary_problems(SUMMARY.match(line), SUMMARY.match(stored), line)
    got, want = fields(line), fields(stored)
    kept = CASE_KEPT if line_kind == "case" else PROBE_KEPT
    if len(got) != len(want) or any(got[i] != want[i] for i in kept):
        return ["another row: " + line]
    if line_kind == "case":
        exact = got[0].startswith("self-test ") or got[CASE_RESULT] == got[CASE_EXPECTED]
        return [] if got[-1] == "PASS" and exact else ["a case fails: " + line]
    verdict, result, expected = got[PROBE_VERDICT], got[PROBE_RESULT], got[PROBE_EXPECTED]
    if verdict not in PASSING:
        return ["a probe fails: " + line]
    (value, letters), (expected_value, expected_letters) = chosen(got[0], result, expected)
    if verdict == "exact" and (value, letters) != (expected_value, expected_letters):
        return ["exact but not the expected result: " + line]
    if verdict == "1 ulp" and (letters != expected_letters or
                               not neighbours(value, expected_value)):
        return ["1 ulp but not a neighbour of the expected result: " + line]
    return []


def summary_problems(got, want, line):
    counts = {key: int(got.group(key) or 0) for key in ("exact", "one_unit", "makers", "failed")}
    if (got.group("mnemonic"), got.group("probes")) != (want.group("mnemonic"),
                                                         want.group("probes")):
        return ["another instruction's summary: " + line]
    if counts["failed"] or sum(counts.values()) != int(got.group("probes")):
        return ["the counts do not add up to every probe passed: " + line]
    return []


def main(arguments):
    if len(arguments) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    texts = []
    for path in arguments:
        with open(path, encoding="ascii") as report:
            texts.append(report.read().splitlines())
    found = problems(*texts)
    for problem in found:
        print(problem)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
