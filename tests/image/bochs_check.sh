#!/usr/bin/env bash
# Boots torvanix-check.iso in Bochs on one CPU model, the guest's time counted in
# instructions (clock: sync=none, so a run takes the same guest time on any host), and
# checks the report the guest wrote to its first serial port (serial_report.py). Prints the
# guest's and the host's seconds. The serial log stays in IMAGE_FOLDER/bochs-MODEL.txt.
# Usage: bochs_check.sh IMAGE_FOLDER PROGRAM MODEL FAULTS [serial_report.py options]
#   PROGRAM  the static i386 program inside the image, run here for its list of probes
#   MODEL    a CPU model from `bochs -help cpu`, such as p2_klamath
#   FAULTS   the instructions Bochs's x87 is known to get wrong, comma separated
# Exit 77 (skipped) without bochs.
set -u
image=$1
program=$2
model=$3
faults=$4
shift 4
here=$(dirname "$0")
ips=100000000         # instructions per second of guest time
limit_seconds=1200    # host time: Bochs runs some 60 million instructions a second
command -v bochs >/dev/null || { echo "bochs is not installed: skipped"; exit 77; }

work=$(mktemp -d)
drain=""
trap '[ -n "$drain" ] && kill "$drain" 2>/dev/null; rm -rf "$work"' EXIT
log=$image/bochs-$model.txt
rm -f "$log"
cat >"$work/bochsrc" <<EOF
megs: 128
cpu: model=$model, ips=$ips
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
pci: enabled=1, chipset=i440fx
ata0-master: type=cdrom, path=$(realpath "$image/torvanix-check.iso"), status=inserted
boot: cdrom
com1: enabled=1, mode=file, dev=$(realpath "$log")
display_library: term
clock: sync=none, time0=local
log: $work/bochs.log
EOF
# The debugger's one command: continue until the guest powers off, which Bochs reports as
# a panic and ends with status 1.
echo c >"$work/commands"
"$program" --check --instructions --unit software >"$work/reference.txt"

source "$here/bochs_run.sh"
run_bochs "$work" "$limit_seconds" || exit 1
status=$bochs_status
[ "$status" -ne 124 ] || { echo "FAIL: Bochs still running after $limit_seconds s"; exit 1; }
grep -q 'ACPI control: soft power off' "$work/bochs.log" ||
  { echo "FAIL: the guest did not power off (Bochs's exit status $status)"; tail "$work/bochs.log"; exit 1; }
# Each line of Bochs's log starts with the instruction count of its moment.
ticks=$(grep 'ACPI control: soft power off' "$work/bochs.log" | head -n 1 | grep -o '^[0-9]*')
echo "--- bochs -cpu $model: booted, checked and powered off in $((10#$ticks / ips)) s of guest" \
  "time ($ips instructions a second), $host_seconds s here"
python3 "$here/serial_report.py" "$log" "$work/reference.txt" --faults "$faults" "$@"
