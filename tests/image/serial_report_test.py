#!/usr/bin/env python3
"""The checker of a booted image's serial report, on reports made here from the program's
own: as a guest sends one it passes, and each way a guest's report can fall short fails
with a finding that names it.

Usage: serial_report_test.py PROGRAM    (the program whose --check --instructions report
the fixtures are made of)
"""
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import serial_report  # noqa: E402

PROGRAM = ""
MACHINE = ["cpu:       GenuineIntel, Pentium II (Deschutes), family 6 model 5 stepping 2",
           "x87 flags: fpu cmov fxsr; fpu_exception yes",
           "sse flags: none",
           "board:     QEMU Standard PC (i440FX + PIIX, 1996)",
           "kernel:    Linux 6.1.0-59-686 i686"]


def with_fault(lines, instruction, why=""):
    """The report's lines with one probe of an instruction failed, as a faulty x87 reports it:
    its verdict FAIL and the line that replays it below, its summary (with why in parentheses)
    and the last line counting one failure more."""
    faulted = False
    out = []
    for line in lines:
        mnemonic = re.split(r"\s{2,}", line, maxsplit=1)[0]
        summary = serial_report.SUMMARY.match(line)
        total = serial_report.TOTAL.match(line)
        if mnemonic == instruction and not summary and not faulted:
            line = re.sub(r"  (exact|1 ulp)  ", "  FAIL   ", line, count=1)
            note = re.split(r"\s{2,}", line)[-1]
            out += [line, "      torvanix --eval --probe '%s: %s'" % (instruction, note)]
            faulted = True
            continue
        elif summary and summary["name"] == instruction:
            line = re.sub(r"(\d+) failed$", lambda m: "%d failed%s" % (int(m[1]) + 1, why), line)
        elif total:
            line = "%d passed, %d failed" % (int(total["passed"]) - 1, int(total["failed"]) + 1)
        out.append(line)
    return out


class SerialReportTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.reference = subprocess.run([PROGRAM, "--check", "--instructions", "--unit", "software"],
                                       capture_output=True, text=True, check=True).stdout
        cls.probes = cls.reference.splitlines()

    def guest_log(self, lines, status):
        """A serial log as a guest sends it: CR LF line ends and kernel messages between."""
        body = MACHINE + lines + ["torvanix exit %d" % status]
        body.insert(len(body) // 2, "[   12.345678] clocksource: Switched to clocksource tsc")
        return "[    0.000000] Linux version 6.1.0-59-686\r\n" + "\r\n".join(body) + "\r\n"

    def findings(self, log, faults=(), flags=(), no_flags=()):
        return serial_report.findings(serial_report.report_lines(log),
                                      serial_report.report_lines(self.reference),
                                      set(faults), list(flags), list(no_flags))

    def test_a_complete_report_passes_with_its_faults_named(self):
        clean = self.guest_log(self.probes, 0)
        self.assertEqual(self.findings(clean, flags=["fpu", "cmov"], no_flags=["pni"]), [])
        faulty = self.guest_log(with_fault(self.probes, "fptan"), 1)
        self.assertEqual(self.findings(faulty, faults=["fptan"]), [])
        for why in (" (1 with no trap at FWAIT)", " (1 by the status word alone)",
                    " (1 by the status word alone, 1 with no trap at FWAIT)"):
            untrapped = self.guest_log(with_fault(self.probes, "fwait", why), 1)
            self.assertEqual(self.findings(untrapped, faults=["fwait"]), [], why)

    def test_each_shortfall_is_found(self):
        faulty = with_fault(self.probes, "fptan")
        fptan_probe = next(i for i, line in enumerate(faulty) if line.startswith("fptan  "))
        fptan_probes = sum(line.startswith("fptan  ") and " probes: " not in line
                           for line in faulty)
        cases = [
            # (what the guest sent, the expected faults, a word every finding list must hold)
            ("cut short", self.guest_log(faulty[:40], 1), ["fptan"], "no summary line"),
            ("a probe line lost", self.guest_log(faulty[:fptan_probe] + faulty[fptan_probe + 1:], 1),
             ["fptan"], "and %d lines" % (fptan_probes - 1)),
            ("an unexpected fault", self.guest_log(with_fault(faulty, "fadd"), 1), ["fptan"],
             "fadd: fails"),
            ("an expected fault that passes", self.guest_log(self.probes, 0), ["fptan"],
             "fptan: expected to fail"),
            ("no exit line", self.guest_log(faulty, 1).replace("torvanix exit 1", ""), ["fptan"],
             "0 exit lines"),
            ("an exit status without failures", self.guest_log(self.probes, 1), [],
             "exit status 1"),
            ("no machine", self.guest_log(faulty, 1).replace("cpu:", "cpu "), ["fptan"],
             "'cpu:'"),
        ]
        for name, log, faults, finding in cases:
            with self.subTest(name):
                found = self.findings(log, faults=faults)
                self.assertTrue(any(finding in line for line in found), found)

    def test_a_bare_pcs_report_with_its_cases_and_own_groups(self):
        reference = subprocess.run([PROGRAM, "--check", "--unit", "software"],
                                   capture_output=True, text=True, check=True).stdout.splitlines()
        tan = next(i for i, line in enumerate(reference)
                   if line.startswith("sin 1  ") and "  Double  " in line)
        lines = list(reference)
        lines[tan] = lines[tan].replace("  PASS", "  FAIL")
        total = serial_report.TOTAL.match(lines[-1])
        group = ["#mf  fwait     -  #MF at fwait  #MF at fwait  exact  a",
                 "#mf  fstp m64  -  no trap  #MF at fstp m64  FAIL  b",
                 "#mf  2 probes: 1 exact, 0 within 1 ulp, 1 failed"]
        lines[-1:] = group + ["%d passed, %d failed" % (int(total["passed"]) + 0,
                                                         int(total["failed"]) + 2)]
        log = "\r\n".join(["cpu: 386", "x87: found", "cr0: 00000033 (PE MP ET NE)"] + lines +
                           ["torvanix exit 1"])
        fields = ("cpu", "x87", "cr0")

        def findings(faults, case_faults, groups=(("#mf", 2),)):
            return serial_report.findings(serial_report.report_lines(log), reference, faults, [],
                                          [], fields, case_faults, groups)

        self.assertEqual(findings({"#mf"}, {"Double sin 1"}), [])
        self.assertEqual(findings({"*"}, {"*"}), [])
        self.assertIn("case Double sin 1: fails", findings({"#mf"}, set()))
        self.assertIn("case Single sin 1: expected to fail, but passes",
                      findings({"#mf"}, {"Double sin 1", "Single sin 1"}))
        self.assertIn("irq13: no summary line", findings({"#mf"}, {"Double sin 1"},
                                                         (("#mf", 2), ("irq13", 2))))

    def test_the_flags_asked_for(self):
        log = self.guest_log(self.probes, 0)
        self.assertEqual(self.findings(log, flags=["sse2"]), ["the flags do not list sse2"])
        self.assertEqual(self.findings(log, no_flags=["cmov"]), ["the flags list cmov"])

    def test_the_command_prints_the_summary_or_the_findings(self):
        with tempfile.TemporaryDirectory() as folder:
            log, reference = Path(folder, "serial.txt"), Path(folder, "reference.txt")
            log.write_text(self.guest_log(with_fault(self.probes, "fptan"), 1))
            reference.write_text(self.reference)
            passed = subprocess.run([sys.executable, serial_report.__file__, str(log), str(reference),
                                     "--faults", "fptan"], capture_output=True, text=True)
            failed = subprocess.run([sys.executable, serial_report.__file__, str(log), str(reference)],
                                    capture_output=True, text=True)
        self.assertEqual(passed.returncode, 0, passed.stdout)
        self.assertEqual(passed.stdout.splitlines()[:5], MACHINE)
        fptan_probes = sum(line.startswith("fptan  ") and " probes: " not in line
                           for line in self.probes)
        self.assertRegex(passed.stdout,
                         r"fptan +%d probes: .*1 failed\n.*passed, 1 failed\ntorvanix exit 1"
                         % fptan_probes)
        self.assertEqual((failed.returncode, failed.stdout), (1, "FAIL: fptan: fails\n"))


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main()
