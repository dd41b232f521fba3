#!/usr/bin/env bash
# Boots the bare PC's floppy as built, its menus, in Bochs (Debian's, its Pentium) with Bochs's
# terminal display, which draws on a pseudo terminal of its own: a tmux pane takes that
# terminal over, so that the screen is read and the keys typed as a person at it would. The
# Main Menu, the self-test on Bochs's x87, and Terminate Test, which switches Bochs off through
# its shutdown port. Prints the host's seconds to the Main Menu. Not part of CI: Bochs is slow
# to start and its terminal display is a terminal to drive, not a screen to read exactly
# (qemu_menus.py reads QEMU's cells).
# Usage: bochs_menus.sh FLOPPY_FOLDER [MODEL]    Exit 77 (skipped) without bochs or tmux.
set -u
folder=$1
model=${2:-pentium}
limit_seconds=120
for tool in bochs tmux python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

work=$(mktemp -d)
socket="$work/tmux.socket"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
screen_text() { tmux_ capture-pane -p -t bochs:screen; }
screen_has() { screen_text | grep -qF -- "$1"; }
# Waits up to limit_seconds for a condition (a shell command), polling every 100 ms.
wait_for() {
  local _
  for _ in $(seq $((limit_seconds * 10))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}

cp "$folder/torvanix.img" "$work/floppy.img"
# Both of Bochs's clocks follow the host's: its real-time clock and its PIT agree only so.
cat >"$work/bochsrc" <<CONFIG
megs: 64
cpu: model=$model, ips=50000000
romimage: file=/usr/share/bochs/BIOS-bochs-latest
vgaromimage: file=/usr/share/vgabios/vgabios.bin
floppya: 1_44=$work/floppy.img, status=inserted
boot: floppy
display_library: term
clock: sync=both, time0=local
log: $work/bochs.log
CONFIG
echo c >"$work/commands"
# The pane's own terminal passed through to Bochs's, both raw.
cat >"$work/bridge.py" <<'BRIDGE'
import os, select, sys, tty
terminal = os.open(sys.argv[1], os.O_RDWR | os.O_NOCTTY)
tty.setraw(terminal)
tty.setraw(0)
while True:
    ready = select.select([0, terminal], [], [])[0]
    if terminal in ready:
        data = os.read(terminal, 4096)
        if not data:
            break
        os.write(1, data)
    if 0 in ready:
        os.write(terminal, os.read(0, 1024))
BRIDGE

started=$SECONDS
tmux_ new-session -d -s bochs -n debugger -x 80 -y 25 \
  "bochs -q -f '$work/bochsrc' -rc '$work/commands' 2>'$work/bochs.err'; echo \$? >'$work/status'"
wait_for "grep -q '/dev/pts/' '$work/bochs.err'" || { echo "FAIL: Bochs named no screen"; exit 1; }
pty=$(grep -o '/dev/pts/[0-9]*' "$work/bochs.err" | head -n 1)
tmux_ new-window -d -t bochs:1 -n screen "python3 '$work/bridge.py' '$pty'"
if wait_for "screen_has 'Main Menu - Select Option' && screen_has '5   Terminate Test'"; then
  echo "bochs -cpu $model: the Main Menu $((SECONDS - started)) s after Bochs started"
  tmux_ send-keys -t bochs:screen 4
  wait_for "screen_has 'Hit any key to continue'" || fail "no self-test"
  screen_text | sed -n 7,16p
  tmux_ send-keys -t bochs:screen k
  wait_for "screen_has 'Main Menu - Select Option'" || fail "no Main Menu after the self-test"
  tmux_ send-keys -t bochs:screen 5
  wait_for "[ -e '$work/status' ]" || fail "Bochs still runs after Terminate Test"
  grep -q 'Shutdown port: shutdown requested' "$work/bochs.log" ||
    fail "the program did not switch Bochs off"
else
  fail "no Main Menu"
  screen_text
fi
[ "$failures" -eq 0 ] || exit 1
echo "bochs_menus: all checks passed"
