#!/usr/bin/env bash
# TORVANIX.EXE in DOSBox 0.74, headless (SDL's dummy drivers), run from a host folder that
# DOSBox mounts as C:, each DOSBox bounded by a timeout.
# Step 1: the check as a script on the host starts it, its report redirected into a host file:
#   dosbox -c "mount c DIR" -c "c:" -c "TORVANIX --check > REPORT.TXT" -c exit
# and REPORT.TXT checked as the image tests check a serial report (serial_report.py): DOS line
# ends, complete, ending with the summary and the exit line, failing DOSBox's own faults alone.
# Step 2: one DOS session of the rest, the machine's state (MSTATE.COM: the vectors, PIC masks,
# PIT mode, CR0, A20, video mode, free memory) taken before and after every run, which must
# never change: the check again, twice, in DOS's switches (the same report as step 1's, the
# ERRORLEVEL its status), the instruction probes alone, the check on the software unit (the
# Linux program's stored report line for line), --bench, --eval, --eval --probe, the help, an
# argument it does not know, and V86TEST.EXE, whose stub takes the processor for one in
# virtual-8086 mode: one line and status 2. The reports stay in DOS_FOLDER/dosbox-*/. (The menus, which
# need keys, have dosbox_keys.sh.)
# Usage: dosbox_dos.sh DOS_FOLDER PROGRAM FAULTS CASE_FAULTS [CPUTYPE] [CORE]
#   PROGRAM      the program of this machine, run here for the reference report
#   FAULTS       the instructions and bare groups DOSBox gets wrong, comma separated
#   CASE_FAULTS  the cases DOSBox gets wrong, comma separated
#   CPUTYPE, CORE  DOSBox's [cpu] settings (auto, auto)
set -uo pipefail
here=$(dirname "$0")
folder=$1
program=$2
faults=$3
case_faults=$4
cputype=${5:-auto}
core=${6:-auto}
command -v dosbox >/dev/null || { echo "dosbox_dos.sh: no dosbox here" >&2; exit 1; }
command -v nasm >/dev/null || { echo "dosbox_dos.sh: no nasm here" >&2; exit 1; }

out=$folder/dosbox-$cputype-$core
rm -rf "$out"
mkdir -p "$out/c"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drive=$out/c
cp "$folder/TORVANIX.EXE" "$folder/V86TEST.EXE" "$drive/"
nasm -f bin -o "$drive/MSTATE.COM" "$here/machine_state.asm" || exit 1
"$program" --check --unit software >"$work/reference.txt"
cat >"$work/dosbox.conf" <<CONFIG
[cpu]
core=$core
cputype=$cputype
CONFIG

# Runs DOSBox on the commands given, within its time; says how long it took.
dosbox_run() {
  local started
  started=$(date +%s%N)
  local commands=()
  for command in "mount c $drive" "c:" "$@" exit; do commands+=(-c "$command"); done
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 300 dosbox -conf "$work/dosbox.conf" \
    "${commands[@]}" >"$work/dosbox.out" 2>&1
  local status=$?
  local ms=$((($(date +%s%N) - started) / 1000000))
  echo "dosbox cputype=$cputype core=$core ($*): status $status after $((ms / 1000)).$((ms % 1000 / 100)) s"
  [ $status -eq 0 ] || { echo "FAIL: DOSBox ended with status $status"; tail -5 "$work/dosbox.out"; }
  return $status
}

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Returns a DOS text file's lines without their CR; fails where a line lacks it.
dos_text() {
  if grep -qv $'\r$' "$1"; then
    fail "$(basename "$1"): a line without CR LF"
  fi
  tr -d '\r' <"$1"
}

# Step 1: the check as a host script runs it.
dosbox_run "TORVANIX --check > REPORT.TXT" || exit 1
[ -s "$drive/REPORT.TXT" ] || { echo "FAIL: no REPORT.TXT"; exit 1; }
dos_text "$drive/REPORT.TXT" >"$work/report.txt"
python3 "$here/../image/serial_report.py" "$work/report.txt" "$work/reference.txt" \
  --faults "$faults" --fields cpu,x87,cr0 --case-faults "$case_faults" --group '#mf:2' \
  --group irq13:2 --group fnstenv/pm:2 --group fnstenv/real:2 --group fnsave/pm:2 \
  --group fnsave/real:2 || status=1
head -n 4 "$work/report.txt"

# Step 2: the rest in one DOS session, each run's ERRORLEVEL noted by LEVEL.BAT in LEVELS.TXT.
{
  echo "@ECHO OFF"
  for level in 130 4 3 2 1; do echo "IF ERRORLEVEL $level GOTO l$level"; done
  echo "ECHO %1 0 >> LEVELS.TXT"
  echo "GOTO end"
  for level in 130 4 3 2 1; do printf ':l%s\nECHO %%1 %s >> LEVELS.TXT\nGOTO end\n' $level $level; done
  echo ":end"
} | sed 's/$/\r/' >"$drive/LEVEL.BAT"
runs=(
  "check|TORVANIX /CHECK > CHECK1.TXT"
  "check|TORVANIX /check > CHECK2.TXT"
  "instructions|TORVANIX /CHECK/I > INSTR.TXT"
  "software|TORVANIX /CHECK /UNIT SOFTWARE > SOFTWARE.TXT"
  "bench|TORVANIX /BENCH /UNIT SOFTWARE > BENCH.TXT"
  "eval|TORVANIX --EVAL fadd 3FFF:8000000000000000 4000:C000000000000000 > EVAL.TXT"
  "probe|TORVANIX /EVAL /PROBE 'FFREE: ST(1) empty' > PROBE.TXT"
  "help|TORVANIX /? > HELP.TXT"
  "usage|TORVANIX /FROBNICATE > USAGE.TXT"
  "v86|V86TEST --check > V86.TXT"
)
# DOSBox takes a few -c commands alone: the session is a batch file.
{
  echo "@ECHO OFF"
  echo "MSTATE > STATE0.TXT"
  for i in "${!runs[@]}"; do
    printf '%s\nCALL LEVEL %s\nMSTATE > STATE%d.TXT\n' "${runs[$i]#*|}" "${runs[$i]%%|*}" $((i + 1))
  done
} | sed 's/$/\r/' >"$drive/SESSION.BAT"
dosbox_run "CALL SESSION" || exit 1

# The machine as the first state found it, after every run.
for i in "${!runs[@]}"; do
  if ! cmp -s "$drive/STATE0.TXT" "$drive/STATE$((i + 1)).TXT"; then
    fail "the machine changed after '${runs[$i]#*|}':"
    diff "$drive/STATE0.TXT" "$drive/STATE$((i + 1)).TXT" | head -10
  fi
done
tail -n 6 "$drive/STATE0.TXT" | tr -d '\r'
# Each run's ERRORLEVEL.
tr -d '\r' <"$drive/LEVELS.TXT" | sed 's/ *$//' >"$work/levels.txt"
report_status=$(tail -n 1 "$work/report.txt" | sed -n 's/^torvanix exit //p')
expected="check $report_status
check $report_status
instructions 1
software 1
bench 0
eval 0
probe 0
help 0
usage 2
v86 2"
if [ "$(cat "$work/levels.txt")" != "$expected" ]; then
  fail "the ERRORLEVELs:"
  diff <(echo "$expected") "$work/levels.txt"
fi
# The check in the same session twice, the same report as the host script's.
for name in CHECK1 CHECK2; do
  cmp -s "$drive/REPORT.TXT" "$drive/$name.TXT" || fail "$name.TXT is not REPORT.TXT"
done
# The instruction probes alone: no case, every probe.
dos_text "$drive/INSTR.TXT" >"$work/instructions.txt"
python3 "$here/../image/serial_report.py" "$work/instructions.txt" "$work/reference.txt" \
  --faults "$faults" --fields cpu,x87,cr0 --group '#mf:2' --group irq13:2 --group fnstenv/pm:2 \
  --group fnstenv/real:2 --group fnsave/pm:2 --group fnsave/real:2 >/dev/null || {
  fail "INSTR.TXT is not the instruction probes' report"
}
grep -qE '  (Single|Double)  ' "$work/instructions.txt" && fail "INSTR.TXT has cases"
# The software unit's report, which must be the Linux program's stored one.
python3 "$here/../barepc/software_report.py" "$drive/SOFTWARE.TXT" \
  "$here/../selftest/data/check_expected_software.txt" || fail "SOFTWARE.TXT is not the stored report"
# --eval: the software unit's exact sum; the help; the lines of what cannot be.
dos_text "$drive/EVAL.TXT" >"$work/eval.txt"
grep -q '^software  4001:8000000000000000$' "$work/eval.txt" || {
  fail "EVAL.TXT lacks the software unit's sum:"
  cat "$work/eval.txt"
}
# --eval --probe, the probe's name as a failed probe's replay line quotes it: that probe,
# from its state, judged as the check judges it (FFREE, which DOSBox gets right).
dos_text "$drive/PROBE.TXT" >"$work/probe.txt"
if [ "$(head -n 1 "$work/probe.txt")" != "ffree: ST(1) empty" ] ||
   [ "$(tail -n 1 "$work/probe.txt")" != "exact" ]; then
  fail "PROBE.TXT is not the probe's replay:"
  cat "$work/probe.txt"
fi
# --bench on the software unit: the clock it is timed by, then 24 loops, each with its result.
dos_text "$drive/BENCH.TXT" >"$work/bench.txt"
if ! grep -q '^clock: ' "$work/bench.txt" || [ "$(grep -cE '^[a-z ]+ +(Single|Double) +[0-9]+ .* ns$' \
    "$work/bench.txt")" -ne 24 ] || [ "$(tail -n 1 "$work/bench.txt")" != "torvanix exit 0" ]; then
  fail "BENCH.TXT is not --bench's 24 loops:"
  cat "$work/bench.txt"
fi
dos_text "$drive/HELP.TXT" | head -n 1 | grep -q '^torvanix .*: a test and benchmark of the x87' ||
  fail "HELP.TXT does not start with the program's line"
for check in "USAGE|^torvanix: .*frobnicate.*; usage: TORVANIX " \
             "V86|^torvanix: DOS runs in virtual-8086 mode here .*: boot DOS without it"; do
  name=${check%%|*}
  lines=$(dos_text "$drive/$name.TXT")
  if [ "$(wc -l <<<"$lines")" -ne 1 ] || ! grep -q "${check#*|}" <<<"$lines"; then
    fail "$name.TXT is not the one line wanted:"
    echo "$lines"
  fi
done
[ $status -eq 0 ] && echo "TORVANIX.EXE in DOSBox: the check, the DOS session, the machine kept"
exit $status
