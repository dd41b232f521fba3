#!/usr/bin/env bash
# Boots the CD under qemu-system-i386 with QEMU's curses display in a tmux pane of 80 x 25,
# which shows the guest's VGA text screen, and drives it as a person would. Run 1: Enter
# at the boot menu starts the default entry, the program's Main Menu comes up laid out as
# on any terminal, and "5" (Terminate Test) powers the machine off. Run 2: the check entry
# shows its report in the pager, whose q powers off. Prints the time from power on to the
# Main Menu.
# Usage: iso_in_tmux.sh path/to/torvanix.iso    Exit 77 (skipped) without qemu or tmux.
set -u
iso=$(realpath "$1")
limit_seconds=120  # the slowest step: software emulation on a busy machine
for tool in qemu-system-i386 tmux; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done

work=$(mktemp -d)
socket="$work/tmux.socket"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

screen_text() { tmux_ capture-pane -p -t "$1"; }
screen_has() { screen_text "$1" | grep -qF -- "$2"; }
screen_row() { screen_text "$1" | sed -n "$2p"; }
ended() { [ -e "$work/$1.status" ]; }
# Waits up to limit_seconds for a condition (a shell command), polling every 100 ms.
wait_for() {
  local _
  for _ in $(seq $((limit_seconds * 10))); do eval "$1" && return 0; sleep 0.1; done
  return 1
}
milliseconds() { echo $(($(date +%s%N) / 1000000)); }

# Starts QEMU on the CD in a tmux session of its own, its exit status left in a file, and
# waits for the boot menu.
start_guest() {
  local run=$1
  tmux_ new-session -d -s "$run" -x 80 -y 25 \
    "qemu-system-i386 -accel tcg -cpu pentium2 -m 128 -nic none -display curses -no-reboot \
       -cdrom '$iso' -boot d; echo \$? > '$work/$run.status'; sleep 60"
  wait_for "screen_has $run 'TORVANIX: an x87 test'" || fail "$run: no boot menu"
}

# Waits for the guest to power off, which ends QEMU with status 0.
expect_power_off() {
  local run=$1
  wait_for "ended $run" || { fail "$run: still running after $limit_seconds s"; return; }
  [ "$(cat "$work/$run.status")" = 0 ] || fail "$run: QEMU's exit status $(cat "$work/$run.status")"
}

# Run 1: the default entry and the program's Main Menu, then Terminate Test.
started=$(milliseconds)
start_guest menus
menu_shown=$(milliseconds)
tmux_ send-keys -t menus Enter
wait_for "screen_has menus 'Terminate Test'" || fail "menus: no Main Menu"
main_menu=$(milliseconds)
# The rows as the program draws them on an 80 x 25 terminal (tests/e2e/menu_in_tmux.sh).
[ "$(screen_row menus 9)" = "                        Main Menu - Select Option" ] ||
  fail "menus: row 9 is '$(screen_row menus 9)'"
[ "$(screen_row menus 15)" = "                    5   Terminate Test" ] ||
  fail "menus: row 15 is '$(screen_row menus 15)'"
[ "$failures" -eq 0 ] || screen_text menus
tmux_ send-keys -t menus 5
expect_power_off menus
echo "boot menu after $(((menu_shown - started) / 100 * 100)) ms, Main Menu" \
  "$(((main_menu - menu_shown) / 100 * 100)) ms after Enter there"

# Run 2: the check entry, its report in the pager from the machine's description on.
start_guest check
tmux_ send-keys -t check Down Enter
# The pager starts after the report has scrolled by, on its first page: the machine's
# description.
wait_for "screen_row check 1 | grep -q '^cpu: '" || { fail "check: no report in the pager"; screen_text check; }
tmux_ send-keys -t check q
expect_power_off check

[ "$failures" -eq 0 ] || exit 1
echo "iso_in_tmux: all checks passed"
