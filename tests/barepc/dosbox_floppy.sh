#!/usr/bin/env bash
# Boots the bare PC's floppy in DOSBox 0.74 (headless, with its `boot` command), its first
# serial port a nullmodem client of a listener on the loopback, until the report's exit line
# arrives; DOSBox has no way to be switched off, so it is ended then. Checks that the report is
# complete and fails DOSBox's own faults alone (serial_report.py; with FAULTS '*', any, which it
# lists), and that REPORT.TXT came back into the image. Not part of CI.
# Usage: dosbox_floppy.sh FLOPPY_FOLDER PROGRAM [CPUTYPE] [CORE] [FAULTS]
#   FAULTS  the instructions and bare groups DOSBox gets wrong, comma separated; '*' for any
set -u
folder=$1
program=$2
cputype=${3:-auto}
core=${4:-auto}
faults=${5:-*}
here=$(dirname "$0")
port=$((20000 + $$ % 20000))
command -v dosbox >/dev/null || { echo "dosbox is not installed: skipped"; exit 77; }

work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
log=$folder/dosbox-$cputype-$core.txt
rm -f "$log"
mkdir "$work/c"
cp "$folder/torvanix.img" "$work/c/TORVANIX.IMG"
# The check, not the menus the floppy starts as built.
printf 'check\r\n' >"$work/check.cfg"
mcopy -o -i "$work/c/TORVANIX.IMG" "$work/check.cfg" ::TORVANIX.CFG
cat >"$work/dosbox.conf" <<CONFIG
[cpu]
core=$core
cputype=$cputype
cycles=max
[serial]
serial1=nullmodem server:127.0.0.1 port:$port transparent:1
[autoexec]
mount c $work/c
c:
boot TORVANIX.IMG
CONFIG
# The listener: whatever the serial port sends, into the log.
python3 - "$port" "$log" <<'LISTENER' &
import socket, sys
server = socket.create_server(("127.0.0.1", int(sys.argv[1])))
server.settimeout(60)
connection, _ = server.accept()
with open(sys.argv[2], "wb") as log:
    while chunk := connection.recv(65536):
        log.write(chunk)
        log.flush()
LISTENER
pids+=($!)
"$program" --check --unit software >"$work/reference.txt"
sleep 0.5
started=$(date +%s%N)
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 600 dosbox -conf "$work/dosbox.conf" \
  >"$work/dosbox.out" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do
  sleep 0.25
  grep -aq '^torvanix exit' "$log" 2>/dev/null && break
done
elapsed_ms=$((($(date +%s%N) - started) / 1000000))
grep -aq '^torvanix exit' "$log" || { echo "FAIL: no exit line from DOSBox"; tail "$log"; exit 1; }
echo "--- dosbox cputype=$cputype core=$core: booted and checked in" \
  "$((elapsed_ms / 1000)).$((elapsed_ms % 1000 / 100)) s"
sleep 1
kill "${pids[@]}" 2>/dev/null  # DOSBox writes its image file whole as it ends
wait 2>/dev/null
echo "--- REPORT.TXT ends: $(mtype -i "$work/c/TORVANIX.IMG" ::REPORT.TXT | tr -d '\r' | tail -n 1)"
python3 "$here/../image/serial_report.py" "$log" "$work/reference.txt" --faults "$faults" \
  --fields cpu,x87,cr0 --case-faults '*' --group '#mf:2' --group irq13:2 --group fnstenv/pm:2 \
  --group fnstenv/real:2 --group fnsave/pm:2 --group fnsave/real:2
