#!/usr/bin/env bash
# Boots the bare PC's floppy under qemu-system-i386 -cpu 486 and its Multiboot kernel under
# -cpu pentium (software emulation, never KVM), each with QEMU's isa-debug-exit device for the
# program's exit status, and checks each serial report against the same program's report here
# (serial_report.py: complete, the cases and probes failing QEMU's own faults alone, the rows a
# 486 or Pentium lacks saying so, the bare machine's groups) and, for the floppy, its
# REPORT.TXT read back with mtools: the serial report, line for line. Last the kernel again on
# a 486 with "check software": the software unit's report, which must be the Linux program's
# stored one (software_report.py). The logs stay in FLOPPY_FOLDER/serial-*.txt and
# FLOPPY_FOLDER/report-486.txt.
# Usage: qemu_floppy.sh FLOPPY_FOLDER PROGRAM FAULTS CASE_FAULTS [serial_report.py options]
#   PROGRAM      the program of this machine, run here for the reference report
#   FAULTS       the instructions and bare groups QEMU gets wrong, comma separated
#   CASE_FAULTS  the cases QEMU gets wrong, comma separated
set -uo pipefail
here=$(dirname "$0")
folder=$1
program=$2
faults=$3
case_faults=$4
shift 4
for tool in qemu-system-i386 mtype mcopy; do
  command -v "$tool" >/dev/null || { echo "qemu_floppy.sh: no $tool here" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" --check --unit software >"$work/reference.txt"
groups=(--group '#mf:2' --group irq13:2 --group fnstenv/pm:2 --group fnstenv/real:2
        --group fnsave/pm:2 --group fnsave/real:2)

# Boots one machine; the QEMU status of isa-debug-exit is 2 x the program's + 1.
boot() {
  local cpu=$1 log=$2
  shift 2
  local started=$SECONDS
  timeout 120 qemu-system-i386 -accel tcg -cpu "$cpu" -m 64 -display none -no-reboot \
    -serial "file:$log" -device isa-debug-exit,iobase=0xf4,iosize=0x04 "$@"
  local qemu=$?
  echo "booted -cpu $cpu $*: QEMU status $qemu after $((SECONDS - started)) s"
  local line
  line=$(grep -a 'torvanix exit' "$log" | tail -n 1 | tr -d '\r')
  if [ $qemu -ne $((2 * ${line##* } + 1)) ] 2>/dev/null; then
    echo "FAIL: QEMU status $qemu for '$line'"
    return 1
  fi
}

# Checks one serial log.
check() {
  python3 "$here/../image/serial_report.py" "$1" "$work/reference.txt" --faults "$faults" \
    --fields cpu,x87,cr0 --case-faults "$case_faults" "${groups[@]}" "${@:2}"
}

status=0
# Step 1: the floppy on a 486, its TORVANIX.CFG saying "check" (as built it says "menus");
# REPORT.TXT read back.
cp "$folder/torvanix.img" "$work/floppy.img"
printf 'check\r\n' >"$work/check.cfg"
mcopy -o -i "$work/floppy.img" "$work/check.cfg" ::TORVANIX.CFG
boot 486 "$folder/serial-486.txt" -drive "file=$work/floppy.img,if=floppy,format=raw" -boot a ||
  status=1
check "$folder/serial-486.txt" "$@" || status=1
mtype -i "$work/floppy.img" ::REPORT.TXT | tr -d '\r' >"$folder/report-486.txt"
# The serial port has the prompt before the report, which the file leaves out.
if ! diff <(tr -d '\r' <"$folder/serial-486.txt" | grep -v '^torvanix: the check starts in') \
    "$folder/report-486.txt" >"$work/report.diff"; then
  echo "FAIL: REPORT.TXT is not the serial report:"
  head -20 "$work/report.diff"
  status=1
fi
mdir -i "$work/floppy.img" :: | grep -E 'REPORT|TORVANIX'
# Step 2: the Multiboot kernel on a Pentium, the mode on its command line.
boot pentium "$folder/serial-pentium.txt" -kernel "$folder/torvanix.elf" -append check || status=1
check "$folder/serial-pentium.txt" "$@" || status=1
# Step 3: the software unit on a 486, against the stored report of the Linux program's.
boot 486 "$folder/serial-software.txt" -kernel "$folder/torvanix.elf" -append "check software" ||
  status=1
python3 "$here/software_report.py" "$folder/serial-software.txt" \
  "$here/../selftest/data/check_expected_software.txt" || status=1
exit $status
