#!/usr/bin/env python3
"""Checks that the bare PC's image holds no instruction newer than the machine it runs on:
a 386 with a 387.

It reads the image's disassembly (objdump -d) function by function and fails on any
instruction the 386 and 387 lack: those of the 486 (BSWAP, XADD, CMPXCHG, INVD, WBINVD,
INVLPG), the Pentium (RDTSC, RDMSR, WRMSR, CMPXCHG8B), the P6 (CMOV, FCMOV, FCOMI, FUCOMI, the
long NOPs of 0F 1F, SYSENTER), SSE and MMX (any XMM, YMM or MM register, LDMXCSR, FXSAVE,
the fences), SSE3's FISTTP, and CET's ENDBR32. The exceptions, each an instruction that runs
only where CPUID says the processor has it:
- FCOMI and FUCOMI in the probes' entries for them, FISTTP in its three (the x87's instruction
  table asks CPUID before it runs them);
- RDTSC in the one function that reads the time-stamp counter, which the benchmarks' clock
  calls only where CPUID's leaf 1 names the counter;
- CPUID itself, in a function that tests the ID flag first (PUSHF, the flag's mask 200000h,
  POPF), as a 386 or an early 486 has no CPUID.

Prints each instruction out of place and exits 1, or prints one line and exits 0.

Usage: instruction_floor.py IMAGE [OBJDUMP]
"""

import re
import subprocess
import sys

NEWER = [
    (re.compile(r"^(bswap|xadd|cmpxchg|invd|wbinvd|invlpg)"), "the 486's"),
    (re.compile(r"^(rdtscp?|rdpmc|rdmsr|wrmsr|rsm)$"), "the Pentium's"),
    (re.compile(r"^f?cmov"), "the P6's (CMOV, FCMOV)"),
    (re.compile(r"^f(u)?comip?$"), "the P6's (FCOMI, FUCOMI)"),
    (re.compile(r"^(nopl|nopw|sysenter|sysexit|syscall|sysret|ud1)"), "the P6's"),
    (re.compile(r"^fisttp"), "SSE3's (FISTTP)"),
    (re.compile(r"^(ldmxcsr|stmxcsr|fxsave|fxrstor|emms|femms|lfence|mfence|sfence|movnti|"
                r"clflush|prefetch)"), "SSE's or MMX's"),
    (re.compile(r"^endbr"), "CET's (ENDBR32, which a 386 refuses)"),
]
SSE_REGISTER = re.compile(r"%(x|y|z)?mm\d")
# The functions that may hold an instruction newer than the floor, and why.
GATED = {
    "fcomi": ("torvanix::x87::RunCompareFlags(",),
    "fucomi": ("torvanix::x87::RunCompareQuietFlags(",),
    "fisttp": ("torvanix::x87::RunStoreTruncated16(", "torvanix::x87::RunStoreTruncated32(",
               "torvanix::x87::RunStoreTruncated64("),
    "rdtsc": ("ReadTimeStampCounter",),
}
FUNCTION = re.compile(r"^[0-9a-f]+ <(?P<name>.*)>:$")
INSTRUCTION = re.compile(r"^\s*(?P<address>[0-9a-f]+):\s+(?P<text>\S.*)$")


def functions(disassembly):
    """Yields (function name, [(address, mnemonic, operands)]) of objdump's text."""
    name, body = None, []
    for line in disassembly.splitlines():
        header = FUNCTION.match(line)
        if header:
            if name is not None:
                yield name, body
            name, body = header["name"], []
            continue
        instruction = INSTRUCTION.match(line)
        if instruction and name is not None:
            words = instruction["text"].split(None, 1)
            # Prefixes objdump writes apart ("rep stos", "lock xadd") belong to what follows.
            while words and words[0] in ("rep", "repz", "repnz", "repe", "repne", "lock", "data16",
                                         "addr16", "cs", "ds", "es", "ss", "fs", "gs") and len(words) > 1:
                words = words[1].split(None, 1)
            body.append((instruction["address"], words[0], words[1] if len(words) > 1 else ""))
    if name is not None:
        yield name, body


def gated(mnemonic, function):
    """Returns true where function may hold mnemonic: its probe's entry."""
    for prefix, names in GATED.items():
        if mnemonic.startswith(prefix):
            return function.startswith(names)
    return False


def tests_the_id_flag(body):
    mnemonics = {mnemonic.rstrip("lw") for _, mnemonic, _ in body}
    return ("pushf" in mnemonics and "popf" in mnemonics
            and any("0x200000" in operands for _, _, operands in body))


def findings(disassembly):
    """Each instruction out of place, as a line."""
    wrong = []
    for function, body in functions(disassembly):
        for address, mnemonic, operands in body:
            reason = next((why for pattern, why in NEWER if pattern.match(mnemonic)), None)
            if reason is None and SSE_REGISTER.search(operands):
                reason = "SSE's or MMX's (a vector register)"
            if mnemonic == "cpuid" and not tests_the_id_flag(body):
                reason = "CPUID without the ID flag's test in its function"
            if reason and not gated(mnemonic, function):
                wrong.append("%s: %s %s %s: %s" % (function, address, mnemonic, operands, reason))
    return wrong


def main(arguments):
    if len(arguments) not in (1, 2):
        print(next(line for line in __doc__.splitlines() if line.startswith("Usage: ")),
              file=sys.stderr)
        return 2
    objdump = arguments[1] if len(arguments) == 2 else "objdump"
    disassembly = subprocess.run([objdump, "-d", "-C", "--no-show-raw-insn", arguments[0]],
                                 check=True, capture_output=True, text=True).stdout
    wrong = findings(disassembly)
    if wrong:
        print("\n".join(wrong))
        print("%s: %d instructions newer than a 386 with a 387" % (arguments[0], len(wrong)))
        return 1
    count = sum(len(body) for _, body in functions(disassembly))
    print("%s: %d instructions, none newer than a 386 with a 387 (FCOMI, FUCOMI and FISTTP in "
          "their probes' entries alone, RDTSC in its clock's, CPUID behind the ID flag)"
          % (arguments[0], count))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
