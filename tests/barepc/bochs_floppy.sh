#!/usr/bin/env bash
# Boots the bare PC's floppy in Bochs (Debian's, whose oldest CPU model is the Pentium), the
# guest's time counted in instructions (clock: sync=none), until the program switches it off
# through Bochs's shutdown port; checks the serial report (serial_report.py, as
# qemu_floppy.sh does) and prints the guest's and the host's seconds. Not part of CI: the run
# takes half a minute, most of it the serial port at 115200 baud and the floppy at a real
# drive's speed, both as Bochs times them.
# Usage: bochs_floppy.sh FLOPPY_FOLDER PROGRAM FAULTS CASE_FAULTS [MODEL]
set -u
folder=$1
program=$2
faults=$3
case_faults=$4
model=${5:-pentium}
here=$(dirname "$0")
ips=100000000
command -v bochs >/dev/null || { echo "bochs is not installed: skipped"; exit 77; }

work=$(mktemp -d)
drain=""
trap '[ -n "$drain" ] && kill "$drain" 2>/dev/null; rm -rf "$work"' EXIT
log=$folder/bochs-$model.txt
rm -f "$log"
cp "$folder/torvanix.img" "$work/floppy.img"
# The check, not the menus the floppy starts as built.
printf 'check\r\n' >"$work/check.cfg"
mcopy -o -i "$work/floppy.img" "$work/check.cfg" ::TORVANIX.CFG
cat >"$work/bochsrc" <<CONFIG
megs: 64
cpu: model=$model, ips=$ips
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44=$work/floppy.img, status=inserted
boot: floppy
com1: enabled=1, mode=file, dev=$(realpath "$log")
port_e9_hack: enabled=1
display_library: term
clock: sync=none, time0=local
log: $work/bochs.log
CONFIG
echo c >"$work/commands"
"$program" --check --unit software >"$work/reference.txt"
source "$here/../image/bochs_run.sh"
run_bochs "$work" 600 || exit 1
ticks=$(grep 'Shutdown port: shutdown requested' "$work/bochs.log" | head -n 1 | grep -o '^[0-9]*')
[ -n "$ticks" ] || { echo "FAIL: the guest did not switch Bochs off"; tail "$work/bochs.log"; exit 1; }
echo "--- bochs -cpu $model: booted, checked and switched off in $((10#$ticks / ips)) s of guest" \
  "time ($ips instructions a second), $host_seconds s here"
mtype -i "$work/floppy.img" ::REPORT.TXT >/dev/null && echo "--- REPORT.TXT written back"
python3 "$here/../image/serial_report.py" "$log" "$work/reference.txt" --faults "$faults" \
  --fields cpu,x87,cr0 --case-faults "$case_faults" --group '#mf:2' --group irq13:2 \
  --group fnstenv/pm:2 --group fnstenv/real:2 --group fnsave/pm:2 --group fnsave/real:2
