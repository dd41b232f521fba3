#!/usr/bin/env python3
"""The real program's scriptable modes: exit statuses, the streams they use, and their output.

Usage: cli_modes_test.py PROGRAM STORED_SOFTWARE_CHECK_REPORT
(the software unit's stored --check report: an x87's report is judged by its shape against it)
Every mode runs with no terminal at all (standard input from /dev/null, TERM unset), which
also shows that none of them opens the screen.
"""
import fcntl
import json
import os
import pty
import resource
import re
import select
import shutil
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import unittest
import xml.etree.ElementTree
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
MAN_PAGE = ROOT / "man" / "torvanix.1"
sys.path.insert(0, str(ROOT / "tools"))
import doc_samples  # noqa: E402

import report_shape

PROGRAM = ""
STORED_SOFTWARE_CHECK = ""

BENCH_FIELDS = {"operation": str, "precision": str, "repetitions": int, "result_text": str,
                "result_bits": str, "ns_per_repetition": float}
REPEAT_FIELDS = {"runs": int, "min_ns_per_repetition": float, "median_ns_per_repetition": float}


def run(*arguments, stdout=subprocess.PIPE, preexec_fn=None):
    environment = {key: value for key, value in os.environ.items() if key != "TERM"}
    return subprocess.run([PROGRAM, *arguments], stdin=subprocess.DEVNULL, stdout=stdout,
                          stderr=subprocess.PIPE, text=True, env=environment, timeout=120,
                          check=False, preexec_fn=preexec_fn)


def run_into_closed_pipe(*arguments, preexec_fn=None):
    """Runs with standard output a pipe whose reader has already gone."""
    reader, writer = os.pipe()
    os.close(reader)
    try:
        return run(*arguments, stdout=writer, preexec_fn=preexec_fn)
    finally:
        os.close(writer)


def has_x87():
    """True where the program has a hardware unit: --unit hardware is no usage error."""
    return "needs an x87" not in run("--help", "--unit", "hardware").stderr


def stored_report():
    """The software unit's stored --check report."""
    with open(STORED_SOFTWARE_CHECK, encoding="ascii") as stored:
        return stored.read()


MODES = (["--check"], ["--check", "--instructions"], ["--bench"], ["--help"], ["--version"],
         ["--check", "--unit", "software"])


class ScriptableModes(unittest.TestCase):
    def test_help_and_version_print_to_standard_output(self):
        for option, start in (("--help", "torvanix "), ("--version", "torvanix ")):
            with self.subTest(option):
                result = run(option)
                self.assertEqual(result.returncode, 0)
                self.assertTrue(result.stdout.startswith(start), result.stdout)
                self.assertEqual(result.stderr, "")
        self.assertRegex(run("--version").stdout, r"\Atorvanix \d+\.\d+\.\d+\n\Z")

    def test_unknown_argument_is_one_usage_line_and_status_two(self):
        for arguments in (["--frob"], ["--bench", "--repeat", "0"], ["--json"],
                          ["--bench", "--instructions"]):
            with self.subTest(arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertEqual(len(result.stderr.splitlines()), 1, result.stderr)
                self.assertIn("usage: torvanix", result.stderr)

    def test_a_reader_that_has_gone_ends_the_mode_quietly(self):
        for arguments in MODES:
            with self.subTest(arguments):
                result = run_into_closed_pipe(*arguments)
                self.assertEqual(result.returncode, -signal.SIGPIPE)
                self.assertEqual(result.stderr, "")
            # With SIGPIPE ignored the write fails instead: still no message, but no success.
            with self.subTest(arguments, sigpipe="ignored"):
                result = run_into_closed_pipe(
                    *arguments, preexec_fn=lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN))
                self.assertEqual(result.returncode, 3)
                self.assertEqual(result.stderr, "")

    def test_check_passes_everything_with_the_rows_of_the_stored_report(self):
        result = run("--check")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stderr, "")
        if not has_x87():
            self.assertEqual(result.stdout, stored_report())
        problems = report_shape.problems(result.stdout.splitlines(), stored_report().splitlines())
        self.assertEqual(problems, [], "\n".join(problems))

    def test_the_shape_check_passes_a_neighbour_but_no_failure_or_other_row(self):
        stored = stored_report().splitlines()

        def changed(marker, old, new):
            """The stored report with old replaced by new, once, in the line holding marker."""
            index = next(i for i, line in enumerate(stored) if marker in line)
            return stored[:index] + [stored[index].replace(old, new, 1)] + stored[index + 1:]

        def moved(significand):
            """The fptan probe of 3FE0:A7BA3A1CD9A453B1 with y's significand ending as given."""
            report = changed("3FE0:A7BA3A1CD9A453B1", "53B2/", significand + "/")
            return [line.replace("exact ", "1 ulp ") if line.startswith("fptan ") and
                    "3FE0:A7BA3A1CD9A453B1" in line else line for line in report]

        self.assertEqual(report_shape.problems(moved("53B3"), stored), [])
        for report in (moved("53B4"), changed("sqrt 2 ", "PASS", "FAIL"),
                       changed("fsqrt              4000:8", "exact ", "FAIL  "),
                       changed("fadd ", "3FFF:", "3FFE:"), stored[:100] + stored[101:],
                       stored[:-1] + ["1 passed, 0 failed"]):
            self.assertNotEqual(report_shape.problems(report, stored), [])

    def test_check_instructions_prints_the_probes_of_the_whole_report(self):
        result = run("--check", "--instructions")
        self.assertEqual(result.returncode, 0, result.stdout)
        whole_lines = run("--check").stdout.splitlines()
        lines = result.stdout.splitlines()
        # The probes and their summaries close the whole report; only the last line differs.
        self.assertEqual(lines[:-1], whole_lines[-len(lines):-1])
        self.assertRegex(lines[-1], r"\A\d+ passed, 0 failed\Z")
        self.assertTrue(lines[0].startswith("fld m32 "), lines[0])

    def test_check_json_lines_parse_and_count_every_case_and_probe(self):
        result = run("--check", "--json")
        self.assertEqual(result.returncode, 0, result.stdout)
        records = [json.loads(line) for line in result.stdout.splitlines()]
        cases = [r for r in records if "case" in r]
        probes = [r for r in records if "probe" in r]
        tallies = [r for r in records if "instruction" in r]
        self.assertEqual(records[-1], {"passed": len(cases) + len(probes), "failed": 0})
        self.assertEqual(len(records), len(cases) + len(probes) + len(tallies) + 1)
        for probe in probes:
            # A probe that expects a trap has its reason where a result would be.
            fields = {"probe", "operands", "result", "expected", "verdict", "note"}
            self.assertEqual(set(probe) - {"reason"}, fields, probe)
            self.assertEqual("reason" in probe, probe["result"] is None, probe)
            self.assertIn(probe["verdict"], report_shape.PASSING)
        for tally in tallies:
            self.assertEqual(tally["probes"], sum(tally[count] for count in (
                "exact", "within_1_ulp", "makers_choice", "failed")), tally)
        self.assertEqual(sum(t["probes"] for t in tallies), len(probes))
        self.assertEqual({t["instruction"] for t in tallies}, {p["probe"] for p in probes})

    def test_check_on_the_software_unit_prints_its_stored_report(self):
        result = run("--check", "--unit", "software")
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, stored_report())

    def test_the_hardware_unit_is_a_usage_error_only_where_there_is_no_x87(self):
        result = run("--check", "--unit", "hardware")
        if has_x87():
            self.assertEqual(result.returncode, 0)
        else:
            self.assertEqual(result.returncode, 2)
            self.assertIn("--unit hardware needs an x87", result.stderr)
            self.assertEqual(run("--compare", "10").returncode, 2)

    def test_compare_is_stable_for_a_seed_and_counts_every_result(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        first = run("--compare", "3000", "--seed", "7")
        self.assertEqual(first.returncode, 0, first.stdout)
        self.assertEqual(first.stderr, "")
        self.assertEqual(run("--seed=7", "--compare=3000", "--jobs", "1").stdout, first.stdout)
        self.assertEqual(run("--seed=7", "--compare=3000", "--jobs=3").stdout, first.stdout)
        self.assertNotEqual(run("--compare", "3000", "--seed", "8").stdout, first.stdout)
        lines = first.stdout.splitlines()
        self.assertEqual(lines[0], "the x87 against the software unit: 3000 random operand sets "
                                   "per operation, seed 7")
        self.assertRegex(lines[1], r"\Acpu: \S+")
        rows = [line for line in lines[3:-1] if not line.startswith("    ")]
        self.assertEqual(len(rows), 24)
        for row in rows:
            identical, one_unit, further = (int(field) for field in row.split()[-5:-2])
            self.assertEqual(identical + one_unit + further, 3000, row)
            self.assertEqual(further, 0, row)
        self.assertRegex(lines[-1], r"\A72000 results: \d+ identical, \d+ one unit apart, "
                                    r"0 further apart\Z")

    def test_compare_instructions_counts_every_operand_set_of_every_instruction(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        first = run("--compare", "2000", "--instructions", "--seed", "3")
        self.assertEqual(first.returncode, 0, first.stdout)
        self.assertEqual(first.stderr, "")
        self.assertEqual(run("--instructions", "--seed=3", "--compare=2000", "--jobs=1").stdout,
                         first.stdout)
        lines = first.stdout.splitlines()
        self.assertEqual(lines[0], "the x87 against the software unit, instruction by "
                                   "instruction: 2000 random operand sets each, seed 3")
        rows = [line for line in lines[3:-1] if not line.startswith("    ")]
        names = [row.split("  ")[0].strip() for row in rows]
        # The instructions the operations use first, then the rest, then the control words.
        self.assertEqual(names[:14], ["fstp m32", "fstp m64", "fadd", "fsub", "fmul", "fdiv",
                                      "fsqrt", "fprem", "frndint", "fscale", "fptan", "fpatan",
                                      "fyl2x", "f2xm1"])
        for name in ("fsin", "fcos", "fsincos", "fyl2xp1", "fprem1", "fbstp", "fxam",
                     "fadd/pc24", "fsqrt/pc53", "frndint/rc-up", "fstp m64/rc-chop"):
            self.assertIn(name, names)
        for row in rows:
            # identical, one unit, maker's, flags, further and stopped
            counts = [int(field) for field in row.split()[-8:-2]]
            self.assertEqual(sum(counts), 2000, row)
            self.assertEqual(counts[3:], [0, 0, 0], row)
        self.assertEqual(lines[-1], "x87 against software: %d of %d instructions within what "
                                    "real units give" % (len(rows), len(rows)))

    def test_every_example_is_repeated_by_its_eval_line(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        lines = run("--compare", "20000", "--instructions", "--only", "fptan").stdout.splitlines()
        evals = [line.strip() for line in lines if line.startswith("      torvanix --eval ")]
        self.assertTrue(evals, lines)
        for line in evals:
            example = lines[lines.index("      " + line) - 1]
            result = run(*shlex.split(line)[1:])
            self.assertEqual(result.returncode, 0, result.stdout)
            x87, software = (text.split(None, 1)[1] for text in result.stdout.splitlines()[1:3])
            self.assertIn("x87 " + x87 + "  software " + software + "  ", example)

    def test_four_shards_merged_equal_one_run(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        for form in ([], ["--instructions"]):
            with self.subTest(form), tempfile.TemporaryDirectory() as directory:
                files = []
                for part in range(1, 5):
                    files.append(os.path.join(directory, "part%d.json" % part))
                    with open(files[-1], "w", encoding="ascii") as out:
                        result = run("--compare", "5000", "--seed", "9", *form,
                                     "--shard", "%d/4" % part, "--json", stdout=out)
                    self.assertEqual(result.returncode, 0)
                for json_flag in ([], ["--json"]):
                    whole = run("--compare", "5000", "--seed", "9", *form, *json_flag)
                    # Its options go before its files or after them, as any mode's.
                    for merged in (run("--merge", *reversed(files), *json_flag),
                                   run("--merge", *json_flag, *files)):
                        self.assertEqual(merged.returncode, 0, merged.stderr)
                        self.assertEqual(merged.stdout, whole.stdout)
                missing = run("--merge", *files[:2])
                self.assertEqual(missing.returncode, 2)
                self.assertEqual(missing.stderr, "torvanix: --merge: parts 3 and 4 of 4 are missing\n")

    def test_a_merge_that_fails_leaves_every_file_as_it_was(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        with tempfile.TemporaryDirectory() as directory:
            def part(name, *arguments):
                path = os.path.join(directory, name)
                with open(path, "w", encoding="ascii") as out:
                    self.assertEqual(run("--compare", "3000", "--json", *arguments,
                                         stdout=out).returncode, 0)
                return path
            first, second = part("p1.json", "--shard", "1/2"), part("p2.json", "--shard", "2/2")
            other = part("other.json", "--shard", "2/2", "--seed", "4")
            picture = os.path.join(directory, "agreement.svg")
            with open(picture, "w", encoding="ascii") as earlier:
                earlier.write("<svg>an earlier picture</svg>\n")
            refused = run("--merge", first, other, "--svg", picture)
            self.assertEqual(refused.returncode, 2)
            self.assertEqual(refused.stderr, "torvanix: --merge: %s: its seed 4 is not %s's 1\n"
                             % (other, first))
            with open(picture, encoding="ascii") as kept:
                self.assertEqual(kept.read(), "<svg>an earlier picture</svg>\n")
            # A picture over one of the files read is refused before anything is written.
            with open(first, encoding="ascii") as read:
                before = read.read()
            for target in (first, os.path.join(directory, ".", "p1.json")):
                own = run("--merge", first, second, "--svg", target)
                self.assertEqual((own.returncode, own.stdout), (2, ""))
                self.assertIn("is one of the files --merge reads", own.stderr)
            with open(first, encoding="ascii") as read:
                self.assertEqual(read.read(), before)
            # A merge that succeeds replaces the picture whole, and leaves nothing beside it.
            merged = run("--merge", first, second, "--svg", picture)
            self.assertEqual(merged.returncode, 0, merged.stderr)
            root = xml.etree.ElementTree.parse(picture).getroot()
            self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
            self.assertEqual(sorted(os.listdir(directory)),
                             ["agreement.svg", "other.json", "p1.json", "p2.json"])
            # A file that cannot be read says why, as the system says it.
            for path, why in ((os.path.join(directory, "none.json"),
                               "cannot be read: No such file or directory"),
                              (directory, "cannot be read: Is a directory"),
                              ("/dev/zero", "line 1: longer than 65536 characters")):
                unread = run("--merge", first, path)
                self.assertEqual(unread.returncode, 2)
                self.assertEqual(unread.stderr, "torvanix: --merge: %s: %s\n" % (path, why))

    def test_fewer_threads_than_asked_for_give_the_same_report(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        with open(PROGRAM, "rb") as program:
            built = program.read()
        if not built.startswith(b"\x7fELF") or b"__asan_init" in built:
            self.skipTest("a limit on the address space stops a sanitizer's or emulator's program")
        limit = (resource.RLIMIT_AS, (100 * 1000 * 1024, resource.RLIM_INFINITY))
        arguments = ("--compare", "3000", "--jobs", "64")
        limited = run(*arguments, preexec_fn=lambda: resource.setrlimit(*limit))
        self.assertEqual(limited.returncode, 0, limited.stderr)
        self.assertRegex(limited.stderr, r"\Atorvanix: the comparison runs on \d+ of the 64 threads "
                                         r"asked for: no more could be made \(.+\)\n\Z")
        self.assertEqual(limited.stdout, run(*arguments).stdout)

    def test_compare_json_lines_parse_with_counts_as_numbers(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        lines = run("--compare", "500", "--json").stdout.splitlines()
        records = [json.loads(line) for line in lines]
        self.assertEqual(records[0]["comparison"], "operations")
        self.assertEqual((records[0]["tested"], records[0]["reference"]), ("x87", "software"))
        rows = records[1:-1]
        self.assertEqual(len(rows), 24)
        for row in rows:
            self.assertIsInstance(row["identical"], int)
            self.assertEqual(row["identical"] + row["one_unit"] + row["further"], 500)
            for example in row["examples"]:
                self.assertIsInstance(example["a"], str)
        self.assertEqual(records[-1]["results"], 24 * 500)
        self.assertEqual(records[-1]["interrupted"], False)

    def test_eval_runs_one_instruction_on_both_units(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        result = run("--eval", "fsqrt", "4001:8000000000000000")
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout, "fsqrt  a 4001:8000000000000000\n"
                                        "x87       4000:8000000000000000\n"
                                        "software  4000:8000000000000000\n"
                                        "identical\n")
        self.assertEqual(run("--eval", "fsqrt", "4").returncode, 2)

    def test_the_exhaustive_run_and_its_picture(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        with tempfile.TemporaryDirectory() as directory:
            picture = os.path.join(directory, "agreement.svg")
            result = run("--compare", "--exhaustive", "square root", "--shard", "200/65536",
                         "--svg", picture)
            self.assertEqual(result.returncode, 0, result.stderr)
            lines = result.stdout.splitlines()
            self.assertEqual(lines[2], "part 200 of 65536 of every row's operand sets")
            self.assertRegex(lines[4], r"\Asquare root +Single +65536 +0 +0 +100\.0000 %\Z")
            root = xml.etree.ElementTree.parse(picture).getroot()
            self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")
        refused = run("--compare", "--svg", "/nonexistent/x.svg", "--exhaustive", "sine")
        self.assertEqual(refused.returncode, 3)
        self.assertIn("/nonexistent/x.svg", refused.stderr)

    def test_bench_json_lines_hold_every_field(self):
        for arguments, fields in ((["--bench", "--json"], BENCH_FIELDS),
                                  (["--bench", "--json", "--repeat", "3"],
                                   {**BENCH_FIELDS, **REPEAT_FIELDS})):
            with self.subTest(arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 0)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), 24)
                for line in lines:
                    record = json.loads(line)
                    self.assertEqual(set(record), set(fields), line)
                    for name, kind in fields.items():
                        value = record[name]
                        self.assertIsInstance(value, (int, float) if kind is float else kind, line)
                    self.assertIn(record["precision"], ("Single", "Double"))
                    self.assertEqual(len(record["result_bits"]),
                                     8 if record["precision"] == "Single" else 16)
                    self.assertGreaterEqual(record["ns_per_repetition"], 0)
                    if "runs" in record:
                        self.assertEqual(record["runs"], 3)
                        self.assertLessEqual(record["min_ns_per_repetition"],
                                             record["median_ns_per_repetition"])


# The lines of a --compare report whose counts the x87's own rounding decides, which differ
# from one correct x87 to another: the transcendental operations, the four primitives and
# the summary of the operations. The line naming the processor differs too.
# The lines whose figures are the machine's own: another x87 rounds the transcendental
# operations and the primitives' hard cases otherwise, and names another processor.
MACHINE_ROUNDED = re.compile(r"\A(sine|cosine|tangent|arctangent|exponential|natural log|power|"
                             r"fptan|fpatan|fyl2x|fyl2xp1|f2xm1|fsin|fcos|fsincos|self-test) |"
                             r"\A\d+ results: |\Acpu: ")
CONTROL = re.compile(r"[\x00-\x1f\x7f]")


def machine_free(line):
    """What another x87 prints the same in a line whose figures are the machine's: its first
    column (the row's name, or the count of results) and how many probes a summary counts."""
    probes = re.search(r"\A(\S+(?: m\d+)?(?:/\S+)?) +(\d+ probes:)", line)
    if probes:
        return probes.group(1, 2)
    return re.split(r"  |: ", line.strip(), maxsplit=1)[0]


def rows_with_examples(lines):
    """The lines of a sample as rows, each with the indented lines below it (its examples)."""
    rows = []
    for line in lines:
        if line.startswith(" ") and rows:
            rows[-1][1].append(line)
        else:
            rows.append((line, []))
    return rows


def json_members(*arguments):
    """Every member name in the JSON lines that the program prints for arguments, nested too."""
    names = set()

    def walk(value):
        if isinstance(value, dict):
            names.update(value)
            value = list(value.values())
        for item in value if isinstance(value, list) else []:
            walk(item)

    for line in run(*arguments).stdout.splitlines():
        walk(json.loads(line))
    return names


def man_page_bold_words():
    """The words the man page sets in bold (.B, .BR, .RB), its escapes undone."""
    words = set()
    for line in MAN_PAGE.read_text(encoding="utf-8").splitlines():
        if re.match(r"\.(B|BR|RB) ", line):
            words.update(re.findall(r"[\w'-]+", line.split(" ", 1)[1].replace("\\-", "-")))
    return words


def listed_instruction_rows(document):
    """The rows of --compare --instructions that a document's list names: "(FSTP m32 and m64,
    FADD, ...; under precision control 24 and 53 FADD, ... again; under rounding control up,
    down and chop FADD, ... again...)" after "rounds or computes"."""
    text = " ".join(document.split()).replace("\\-", "-")
    start = text.index("rounds or computes (") + len("rounds or computes (")
    listed = text[start:text.index(")", start)].split("; ")

    def names(part):
        found = []
        for mnemonic, sizes in re.findall(r"\b([A-Z][A-Z0-9]{2,})\b((?:(?:,| and)? m\d+\b)*)", part):
            sizes = re.findall(r"m\d+", sizes)
            found += [mnemonic.lower() + " " + size for size in sizes] or [mnemonic.lower()]
        return found

    rows = set(names(listed[0]))
    for part in listed[1:]:
        precisions = re.findall(r"\bcontrol ((?:\d+|, | and )+) ", part)
        directions = re.findall(r"\b(up|down|chop)\b", part)
        controls = (["pc" + bits for bits in re.findall(r"\d+", precisions[0])] if precisions
                    else ["rc-" + direction for direction in directions])
        rows.update(name + "/" + control for name in names(part) for control in controls)
    return rows


def run_with_terminal_for_errors(*arguments, columns=80):
    """Starts the program with standard error on a new terminal of the columns given; returns
    the process and the terminal's end to read."""
    reader, writer = pty.openpty()
    fcntl.ioctl(writer, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
    process = subprocess.Popen([PROGRAM, *arguments], stdin=subprocess.DEVNULL,
                               stdout=subprocess.PIPE, stderr=writer, text=True)
    os.close(writer)
    return process, reader


def read_terminal(reader):
    """Everything written to the terminal until its last writer has gone."""
    data = b""
    while select.select([reader], [], [], 120)[0]:
        try:
            chunk = os.read(reader, 4096)
        except OSError:  # EIO: no writer left
            break
        if not chunk:
            break
        data += chunk
    os.close(reader)
    return data.decode("ascii")


class WhatANewcomerMeets(unittest.TestCase):
    def test_an_argument_quoted_in_an_error_shows_its_control_characters_escaped(self):
        for arguments, quoted in ((["--\x1b[2J"], "'--\\x1b[2J'"),
                                  (["--unit", "x\x1b]0;title\x07"], "'x\\x1b]0;title\\x07'"),
                                  (["--bench", "--repeat=5\r"], "'5\\x0d'"),
                                  (["--compare", "\x7f"], "'\\x7f'"),
                                  (["--seed", "1\x9b"], "'1\\xc2\\x9b'")):
            with self.subTest(arguments):
                result = run(*arguments)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stdout, "")
                self.assertIn(quoted, result.stderr)
                self.assertIsNone(CONTROL.search(result.stderr[:-1]), result.stderr)
                self.assertTrue(result.stderr.endswith("\n"))

    def test_verbose_with_instructions_is_a_usage_error(self):
        result = run("--check", "--instructions", "--verbose")
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stdout, "")
        self.assertTrue(result.stderr.startswith("torvanix: --verbose shows the accuracy checks' "
                                                 "differences, and --instructions runs no "
                                                 "accuracy check; usage: "), result.stderr)

    def test_a_write_error_reads_the_same_in_every_mode(self):
        modes = list(MODES)
        if has_x87():
            modes += [["--compare", "10"], ["--compare", "10", "--instructions"]]
        for arguments in modes:
            with self.subTest(arguments), open("/dev/full", "w", encoding="ascii") as full:
                result = run(*arguments, stdout=full)
                self.assertEqual(result.returncode, 3)
                self.assertEqual(result.stderr, "torvanix: write error: No space left on device\n")

    def test_the_status_of_the_menus_without_a_terminal_is_documented(self):
        result = run()
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr, "torvanix: standard input is not a terminal\n")
        self.assertEqual(result.stdout, "")
        help_text = " ".join(run("--help").stdout.split())
        self.assertIn("1 a case or probe failed, results lay further apart than allowed, or the "
                      "menus could not start (standard input or output is not a terminal",
                      help_text)
        man_text = " ".join(MAN_PAGE.read_text(encoding="utf-8").split())
        status_one = man_text[man_text.index(".SH EXIT STATUS"):man_text.index(".B 2 ")]
        self.assertIn("the menus could not start: standard input or standard output is not a "
                      "terminal", status_one)
        self.assertIn("torvanix: standard input is not a terminal", status_one)

    def test_every_json_member_is_in_the_man_page(self):
        members = json_members("--check", "--json", "--verbose")
        members |= json_members("--bench", "--json", "--repeat", "1")
        if has_x87():
            members |= json_members("--compare", "3000", "--json")
            members |= json_members("--compare", "3000", "--instructions", "--json")
        self.assertIn("failed_by_status", members)
        self.assertEqual(members - man_page_bold_words(), set())

    def test_the_lists_of_the_compared_instructions_name_every_row(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        rows = {row["instruction"] for row in map(json.loads, run(
            "--compare", "1", "--instructions", "--json", "--jobs", "1").stdout.splitlines())
            if "instruction" in row}
        for path in (MAN_PAGE, ROOT / "README.md"):
            with self.subTest(path.name):
                listed = listed_instruction_rows(path.read_text(encoding="utf-8"))
                # FISTTP came with SSE3: a processor without it has no row for it.
                self.assertEqual(listed - {"fisttp m64"}, rows - {"fisttp m64"})
                self.assertIn("fisttp m64", listed)

    def test_help_and_the_man_page_name_every_verdict(self):
        verdicts = {json.loads(line).get("verdict") for line in
                    run("--check", "--instructions", "--json", "--unit", "software").stdout.splitlines()}
        verdicts = (verdicts - {None}) | {"1 ulp", "FAIL"}
        self.assertIn("maker's choice", verdicts)
        help_text = " ".join(run("--help").stdout.split())
        man_text = " ".join(MAN_PAGE.read_text(encoding="utf-8").split())
        for verdict in sorted(verdicts):
            with self.subTest(verdict):
                self.assertIn(verdict, help_text)
                self.assertIn(verdict, man_text)

    def test_the_samples_in_the_man_page_and_the_readme_are_the_programs_output(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")
        reports = {}
        for path in doc_samples.DOCUMENTS:
            # A file's samples (a guest's serial report) are checked where the file is made.
            for sample in (sample for sample in doc_samples.samples(path) if not sample.file):
                with self.subTest(path.name, arguments=sample.arguments):
                    key = tuple(sample.arguments)
                    if key not in reports:
                        result = run(*sample.arguments)
                        self.assertEqual(result.returncode, 0)
                        reports[key] = result.stdout.splitlines()
                    self.assertSampleShows(sample, doc_samples.shown_lines(sample, reports[key]))

    def assertSampleShows(self, sample, real):
        """The sample's lines are real, this machine's: equal, where another x87 prints the same;
        elsewhere in what it prints the same (machine_free), its examples left out."""
        shown_rows, real_rows = rows_with_examples(sample.shown), rows_with_examples(real)
        self.assertEqual(len(shown_rows), len(real_rows), sample.shown)
        # Another x87's rows are as wide as its figures, and so the padding of the others.
        squeezed = (lambda line: " ".join(line.split())) if sample.shortened else str
        for (shown, shown_examples), (line, examples) in zip(shown_rows, real_rows):
            if MACHINE_ROUNDED.match(line):
                self.assertEqual(machine_free(shown), machine_free(line))
            else:
                self.assertEqual(squeezed(shown), squeezed(line))
                self.assertEqual(shown_examples, examples)

    def test_an_interrupted_bench_keeps_its_finished_rows(self):
        with tempfile.TemporaryDirectory() as directory:
            path = os.path.join(directory, "bench.txt")
            with open(path, "w", encoding="ascii") as out:
                process = subprocess.Popen([PROGRAM, "--bench", "--repeat", "1000"],
                                           stdin=subprocess.DEVNULL, stdout=out,
                                           stderr=subprocess.PIPE, text=True)
                deadline = time.monotonic() + 120
                while os.path.getsize(path) == 0 and time.monotonic() < deadline:
                    time.sleep(0.02)
                process.send_signal(signal.SIGINT)
                errors = process.communicate(timeout=120)[1]
            self.assertEqual((process.returncode, errors), (130, ""))
            with open(path, encoding="ascii") as kept:
                lines = kept.read().splitlines()
            self.assertGreaterEqual(len(lines), 1)
            self.assertLess(len(lines), 24)
            for line in lines:
                self.assertRegex(line, r"  min +\d+\.\d\d ns  median +\d+\.\d\d ns\Z")

    def test_a_long_bench_shows_its_progress_on_a_terminal_alone(self):
        started = time.monotonic()
        on_terminal, reader = run_with_terminal_for_errors("--bench", "--repeat", "100")
        on_pipe = subprocess.Popen([PROGRAM, "--bench", "--repeat", "100"],
                                   stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        shown = read_terminal(reader)
        report = on_terminal.communicate(timeout=120)[0]
        seconds = time.monotonic() - started
        piped_report, piped_errors = on_pipe.communicate(timeout=120)
        self.assertEqual((on_terminal.returncode, on_pipe.returncode), (0, 0))
        self.assertEqual(piped_errors, "")
        for lines in (report.splitlines(), piped_report.splitlines()):
            self.assertEqual(len(lines), 24)
            for line in lines:
                self.assertRegex(line, r"  min +\d+\.\d\d ns  median +\d+\.\d\d ns\Z")
        self.assertNotIn("\n", shown)
        for text in shown.split("\r"):
            if text.strip():
                self.assertRegex(text, r"\Abenchmarking: \d+ of 24, [a-z ]+ (Single|Double), "
                                       r"run \d+ of 100 *\Z")
        # The line shows once a run has taken a second; one run this short may not have.
        if seconds > 1.5:
            self.assertIn("benchmarking: ", shown)
            self.assertRegex(shown, r"\r +\r\Z")


# A comparison long enough to be stopped after its first rows: 24 rows, each a noticeable
# fraction of a second on all cores here, and far longer in a sanitizer's build.
LONG_COMPARISON = ["--compare", "20000000"]


def start_comparison():
    """Starts a long comparison, its report read line by line as it comes."""
    environment = {key: value for key, value in os.environ.items() if key != "TERM"}
    return subprocess.Popen([PROGRAM, *LONG_COMPARISON], stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                            env=environment)


class LongComparisons(unittest.TestCase):
    def setUp(self):
        if not has_x87():
            self.skipTest("no x87 to compare with")

    def test_a_signal_stops_the_run_with_its_finished_rows_and_a_marked_summary(self):
        for number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=number):
                process = start_comparison()
                # The header and the first row arrive long before the run could end.
                first = [process.stdout.readline() for _ in range(4)]
                process.send_signal(number)
                rest, errors = process.communicate(timeout=120)
                self.assertEqual(process.returncode, status, errors)
                lines = "".join(first).splitlines() + rest.splitlines()
                rows = [line for line in lines[3:-1] if not line.startswith("    ")]
                summary = re.fullmatch(r"\d+ results: \d+ identical, \d+ one unit apart, \d+ "
                                       r"further apart \(interrupted: (\d+) of 24 rows done\)",
                                       lines[-1])
                self.assertIsNotNone(summary, lines[-1])
                self.assertEqual(int(summary.group(1)), len(rows))
                self.assertGreaterEqual(len(rows), 1)
                self.assertLess(len(rows), 24)

    def test_one_ctrl_c_under_timeout_stops_the_run_once_and_wipes_its_line(self):
        # GNU timeout passes the terminal's Ctrl-C on to the program, which gets it twice (or
        # thrice) within microseconds: one request to stop, not a second that ends at once.
        timeout = shutil.which("timeout")
        if timeout is None:
            self.skipTest("no GNU timeout")
        with tempfile.TemporaryDirectory() as directory:
            picture = os.path.join(directory, "agreement.svg")
            reader, writer = pty.openpty()
            fcntl.ioctl(writer, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
            process = subprocess.Popen([timeout, "120", PROGRAM, *LONG_COMPARISON, "--svg",
                                        picture], stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=writer, text=True,
                                       start_new_session=True)
            os.close(writer)
            shown = b""
            while b"comparing: " not in shown and select.select([reader], [], [], 120)[0]:
                shown += os.read(reader, 4096)
            os.killpg(process.pid, signal.SIGINT)  # as the terminal sends Ctrl-C: to all
            report = process.communicate(timeout=120)[0]
            shown = shown.decode("ascii") + read_terminal(reader)
            self.assertEqual(process.returncode, 130, shown)
            self.assertRegex(report.splitlines()[-1], r" \(interrupted: \d+ of 24 rows done\)\Z")
            self.assertRegex(shown, r"\r +\r\Z")
            root = xml.etree.ElementTree.parse(picture).getroot()
            self.assertEqual(root.tag, "{http://www.w3.org/2000/svg}svg")

    def test_rows_stream_to_a_reader_that_leaves_early(self):
        process = start_comparison()
        for _ in range(4):
            self.assertTrue(process.stdout.readline())
        process.stdout.close()
        process.wait(timeout=120)
        self.assertEqual(process.returncode, -signal.SIGPIPE)
        self.assertEqual(process.stderr.read(), "")
        process.stderr.close()

    def test_the_progress_line_fits_terminals_of_40_and_80_columns(self):
        for columns, start in ((40, r"\d+/24 "), (80, r"comparing: \d+ of 24 rows, ")):
            with self.subTest(columns=columns):
                process, reader = run_with_terminal_for_errors(*LONG_COMPARISON, columns=columns)
                shown = b""
                while b"\r" not in shown[1:] and select.select([reader], [], [], 120)[0]:
                    shown += os.read(reader, 4096)
                process.send_signal(signal.SIGINT)
                shown = shown.decode("ascii") + read_terminal(reader)
                process.communicate(timeout=120)
                self.assertEqual(process.returncode, 130)
                self.assertNotIn("\n", shown)
                texts = [text for text in shown.split("\r") if text.strip()]
                self.assertTrue(texts, "the line showed")
                for text in texts:
                    self.assertLessEqual(len(text), columns - 1, text)
                    self.assertRegex(text, r"\A" + start)
                self.assertRegex(shown, r"\r +\r\Z")


if __name__ == "__main__":
    PROGRAM, STORED_SOFTWARE_CHECK = sys.argv[1:3]
    unittest.main(argv=sys.argv[:1], verbosity=2)
