#!/usr/bin/env bash
# The machine code of the 24 timed loops on the x87, read back from the optimised library: in
# each loop the result leaves the unit by exactly one FSTP into the result variable, with no
# temporary on the stack and no SSE register carrying it there. (The trigonometric loops
# may read their operand into SSE to test it; only a store from SSE counts.) A loop that
# stores twice or takes a detour costs more than its operation.
# Usage: timed_loops_code.sh path/to/libtorvanix_bench.a
set -u
library=$1
command -v objdump >/dev/null || { echo "objdump is not installed: skipped"; exit 77; }

objdump -d --no-show-raw-insn -C "$library" | awk '
  function finish() {
    if (name == "") return
    loops++
    if (stores != 1) { print "FAIL: " name ": " stores " FSTP to memory, wanted 1"; bad++ }
    if (detours > 0) { print "FAIL: " name ": " detours " stack or SSE stores"; bad++ }
    name = ""
  }
  /^[0-9a-f]+ <.*>:$/ {
    finish()
    if ($0 ~ /<void torvanix::Time(Single|Double)Loop<.*<torvanix::X87Unit>/) {
      name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
      stores = 0; detours = 0
    }
    next
  }
  name == "" { next }
  /\tfstp[sl] +[^%]*\(/ && !/\(%rsp\)/ { stores++ }
  /\(%rsp\)/ || /\t[a-z]+ +%xmm[0-9]+,[^%]*\(/ { detours++; print "  " name ": " $0 }
  END {
    finish()
    if (loops != 24) { print "FAIL: found " loops " timed loops, wanted 24"; bad++ }
    if (bad > 0) exit 1
    print "timed_loops_code: every loop stores its result once, straight into its variable"
  }'
