#!/usr/bin/env bash
# Boots the image under qemu-system-i386 on one CPU model with torvanix=check and checks the
# report the guest wrote to its first serial port (serial_report.py) against the same
# program's report here. The serial log stays in IMAGE_FOLDER/serial-CPU.txt.
# Usage: qemu_check.sh IMAGE_FOLDER PROGRAM CPU FAULTS [serial_report.py options]
#   PROGRAM  the static i386 program inside the image, run here for its list of probes
#   FAULTS   the instructions QEMU's x87 is known to get wrong, comma separated
# Exit 77 (skipped) without qemu-system-i386.
here=$(dirname "$0")
source "$here/qemu_boot.sh"
image=$1
program=$2
cpu=$3
faults=$4
shift 4

log=$image/serial-$cpu.txt
reference=$(mktemp)
trap 'rm -f "$reference"' EXIT
"$program" --check --instructions --unit software >"$reference"
boot_kernel "$image" "$cpu" check "$log" || exit 1
# The console's device node is in the initramfs, where the kernel looks before any mount.
if grep -F 'unable to open an initial console' "$log"; then exit 1; fi
python3 "$here/serial_report.py" "$log" "$reference" --faults "$faults" "$@"
