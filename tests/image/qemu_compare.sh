#!/usr/bin/env bash
# Boots the image under qemu-system-i386 with other arguments for the program, written as
# torvanix=args: with commas for spaces, here a short --compare --instructions run, and
# checks its serial report: a line for every instruction compared, FAIL on exactly the
# instructions QEMU's x87 is known to get wrong, and the exit line that goes with them.
# The serial log stays in IMAGE_FOLDER/compare-CPU.txt.
# Usage: qemu_compare.sh IMAGE_FOLDER CPU FAULTS    (FAULTS comma separated)
# Exit 77 (skipped) without qemu-system-i386.
here=$(dirname "$0")
source "$here/qemu_boot.sh"
image=$1
cpu=$2
faults=$3
# The instructions that --compare --instructions runs through both units.
compared="fstp m32,fstp m64,fadd,fsub,fmul,fdiv,fsqrt,fprem,frndint,fscale,fptan,fpatan,fyl2x,f2xm1"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

log=$image/compare-$cpu.txt
boot_kernel "$image" "$cpu" args:--compare,300,--instructions,--seed,7 "$log" || exit 1
report=$(tr -d '\r' <"$log")
IFS=, read -ra instructions <<<"$compared"
for instruction in "${instructions[@]}"; do
  line=$(grep -E "^$instruction +[0-9]+ " <<<"$report")
  [ -n "$line" ] || { fail "no line for $instruction"; continue; }
  if [[ ,$faults, == *",$instruction,"* ]]; then
    [[ $line == *FAIL ]] || fail "$instruction: expected to fail: $line"
  else
    [[ $line != *FAIL ]] || fail "$instruction: fails: $line"
  fi
done
wanted_exit="torvanix exit $([ -n "$faults" ] && echo 1 || echo 0)"
grep -qx "$wanted_exit" <<<"$report" || fail "no line '$wanted_exit'"
[ "$failures" -eq 0 ] || exit 1
grep -E "FAIL$|^x87 against software|^torvanix exit" <<<"$report"
