#!/usr/bin/env bash
# Runs the real program in a detached tmux pane of 80 x 25 and checks what a user
# sees: the main menu; control keys that must not act as signals or flow control;
# "5" ending the run with status 0, the menu left on the screen and the cursor on
# row 17; the terminal's modes (stty -g) the same before and after. A second run is
# ended by SIGTERM from outside, which must also give the terminal back; a third
# shows that a break (Ctrl-C) discards no key typed before it.
# Usage: menu_in_tmux.sh path/to/torvanix    Exit 77 (skipped) without tmux.
set -u
binary=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.socket"
tmux_() { tmux -S "$socket" -f /dev/null "$@"; }
cleanup() { tmux_ kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Waits up to 10 s for a condition (a shell command), polling every 50 ms.
wait_for() {
  for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done
  return 1
}
screen_text() { tmux_ capture-pane -p -t "$1"; }

# Starts the program in a new pane of its own, through a runner script that records
# the program's pid, the modes around it and its exit status in files named after the run.
# Job control (set -m) runs the program as an interactive shell would: as the terminal's
# foreground job, in a process group that Ctrl-C and Ctrl-Z would reach and could stop.
# A second argument "stoppable" leaves job control off, so that the runner keeps waiting
# while the program is stopped by SIGSTOP.
start_run() {
  local run=$1 jobs="set -m"
  [ "${2:-}" = stoppable ] && jobs=""
  cat >"$work/$run.sh" <<RUNNER
$jobs
cd '$work'
stty -g > $run.before
sh -c 'echo \$\$ > $run.pid; exec env TERM=tmux-256color LANG=C.UTF-8 "$binary"'
echo \$? > $run.status.tmp
stty -g > $run.after
mv $run.status.tmp $run.status
sleep 60
RUNNER
  if tmux_ has-session -t e2e 2>/dev/null; then
    tmux_ new-window -d -t e2e -n "$run" "bash $work/$run.sh"
  else
    tmux_ new-session -d -s e2e -n "$run" -x 80 -y 25 "bash $work/$run.sh"
  fi
  wait_for "screen_text e2e:$run | grep -q 'Terminate Test'" || fail "$run: no main menu within 10 s"
}

check_modes_restored() {
  local run=$1
  cmp -s "$work/$run.before" "$work/$run.after" ||
    fail "$run: terminal modes changed: $(cat "$work/$run.before") -> $(cat "$work/$run.after")"
}

# Run 1: keys that do nothing in the menu, then Terminate.
start_run terminate
menu=$(screen_text e2e:terminate)
tmux_ send-keys -t e2e:terminate C-c C-z 'C-\' C-s C-q C-v Escape Up F1 M-a 0 9
sleep 0.3
[ -e "$work/terminate.status" ] && fail "terminate: a control key ended the program"
[ "$(screen_text e2e:terminate)" = "$menu" ] || fail "terminate: ignored keys changed the screen"
tmux_ send-keys -t e2e:terminate 5
wait_for "[ -e $work/terminate.status ]" || fail "terminate: still running 10 s after \"5\""
[ "$(cat "$work/terminate.status" 2>/dev/null)" = 0 ] ||
  fail "terminate: exit status $(cat "$work/terminate.status" 2>/dev/null), wanted 0"
check_modes_restored terminate
after=$(screen_text e2e:terminate)
[ "$(echo "$after" | sed -n 9p)" = "                        Main Menu - Select Option" ] ||
  fail "terminate: the main menu is gone from the screen after the end"
[ "$(echo "$after" | sed -n 15p)" = "                    5   Terminate Test" ] ||
  fail "terminate: row 15 no longer holds the last menu item"
cursor=$(tmux_ display -p -t e2e:terminate '#{cursor_y},#{cursor_x},#{cursor_flag},#{alternate_on}')
[ "$cursor" = "16,0,1,0" ] ||
  fail "terminate: cursor row,column,visible,alternate screen = $cursor, wanted row 17, column 1, visible, normal screen"

# Run 2: SIGTERM from outside while the menu waits.
start_run sigterm
kill -TERM "$(cat "$work/sigterm.pid")"
wait_for "[ -e $work/sigterm.status ]" || fail "sigterm: still running 10 s after SIGTERM"
[ "$(cat "$work/sigterm.status" 2>/dev/null)" = 143 ] ||
  fail "sigterm: exit status $(cat "$work/sigterm.status" 2>/dev/null), wanted 143 (killed by SIGTERM)"
check_modes_restored sigterm
[ "$(tmux_ display -p -t e2e:sigterm '#{cursor_flag}')" = 1 ] || fail "sigterm: cursor left hidden"

# Run 3: "5" and then Ctrl-C typed while the program is stopped, so both wait in the
# terminal: the break must not flush the "5" queued ahead of it.
start_run queued stoppable
kill -STOP "$(cat "$work/queued.pid")"
tmux_ send-keys -t e2e:queued 5 C-c
sleep 0.2
kill -CONT "$(cat "$work/queued.pid")"
wait_for "[ -e $work/queued.status ]" || fail "queued: the \"5\" typed before Ctrl-C was lost"
[ "$(cat "$work/queued.status" 2>/dev/null)" = 0 ] ||
  fail "queued: exit status $(cat "$work/queued.status" 2>/dev/null), wanted 0"
check_modes_restored queued

if [ "$failures" -ne 0 ]; then
  echo "--- screen of the last run:"; screen_text e2e:sigterm
  exit 1
fi
echo "menu_in_tmux: all checks passed"
