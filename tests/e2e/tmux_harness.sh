# Shared by the end-to-end scripts that run the real program in tmux: a private tmux
# server, one window per run, and the files a runner script leaves about each run.
# Source it with the program's path as the first argument, and any arguments every run of
# the program gets after it (such as --unit software); it exits 77 (skipped) without tmux.
# shellcheck shell=bash
set -u
binary=$(realpath "$1")
shift
program_arguments="$*"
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
  local _
  for _ in $(seq 200); do eval "$1" && return 0; sleep 0.05; done
  return 1
}
screen_text() { tmux_ capture-pane -p -t "$1"; }
# Prints row n (counted from 1) of a run's screen.
screen_row() { screen_text "e2e:$1" | sed -n "$2p"; }
screen_has() { screen_text "e2e:$1" | grep -qF -- "$2"; }
# Prints the cursor as row,column (both from 1),visible,alternate screen on.
cursor_of() {
  tmux_ display -p -t "e2e:$1" '#{e|+:#{cursor_y},1},#{e|+:#{cursor_x},1},#{cursor_flag},#{alternate_on}'
}
keys() { local run=$1; shift; tmux_ send-keys -t "e2e:$run" "$@"; }
pid_of() { cat "$work/$1.pid"; }
status_of() { cat "$work/$1.status" 2>/dev/null; }
ended() { [ -e "$work/$1.status" ]; }
# Whether a process still runs: a zombie counts as ended, since nobody may reap it here.
alive() {
  local state
  state=$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1)
  [ -n "$state" ] && [ "$state" != Z ]
}

# Starts the program in a new window of its own, 80 x 25, through a runner script that
# records the program's pid, the modes around it and its exit status in files named after
# the run. Job control (set -m) runs the program as an interactive shell would: as the
# terminal's foreground job, in a process group that Ctrl-C and Ctrl-Z would reach and
# could stop. A second argument "stoppable" leaves job control off, so that the runner
# keeps waiting while the program is stopped by SIGSTOP. No core files are written for
# the runs that end by a crash signal. Extra environment for the program goes in run_env,
# a command that execs the program (given as its arguments) in run_wrapper, and another
# size of the window ("width height") in run_size: the program then starts only once its
# window has that size.
run_env=""
run_wrapper=""
run_size=""
start_run() {
  local run=$1 jobs="set -m" sized="" width height
  [ "${2:-}" = stoppable ] && jobs=""
  [ -n "$run_size" ] && sized="while [ ! -e '$work/$run.sized' ]; do sleep 0.02; done"
  cat >"$work/$run.sh" <<RUNNER
$jobs
$sized
ulimit -c 0
cd '$work'
stty -g > $run.before
sh -c 'echo \$\$ > $run.pid; exec env TERM=tmux-256color LANG=C.UTF-8 $run_env $run_wrapper "$binary" $program_arguments'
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
  if [ -n "$run_size" ]; then
    read -r width height <<<"$run_size"
    tmux_ resize-window -t "e2e:$run" -x "$width" -y "$height"
    touch "$work/$run.sized"
  fi
  wait_for "screen_has $run 'Terminate Test'" || fail "$run: no main menu within 10 s"
}

# Waits for a run to end and checks its exit status.
expect_status() {
  local run=$1 wanted=$2
  wait_for "ended $run" || { fail "$run: still running 10 s on"; return; }
  [ "$(status_of "$run")" = "$wanted" ] || fail "$run: exit status $(status_of "$run"), wanted $wanted"
}

check_modes_restored() {
  local run=$1
  cmp -s "$work/$run.before" "$work/$run.after" ||
    fail "$run: terminal modes changed: $(cat "$work/$run.before") -> $(cat "$work/$run.after")"
}

# Checks that a run that has ended gave the terminal back: modes, a visible cursor, the
# terminal's own screen.
check_terminal_restored() {
  local run=$1 cursor
  check_modes_restored "$run"
  cursor=$(cursor_of "$run")
  [ "${cursor#*,*,}" = "1,0" ] ||
    fail "$run: cursor visible,alternate screen = ${cursor#*,*,}, wanted visible on the normal screen"
}

# Goes from the main menu to the addition benchmark's first entry.
open_addition_entry() {
  keys "$1" 1
  wait_for "screen_has $1 '6   Return to Main Menu'" || fail "$1: no Simple Operations menu"
  keys "$1" 1
  wait_for "screen_has $1 'separated by a comma?'" || fail "$1: no prompt for the operands"
}

# Reports the outcome, showing a run's screen when something failed.
finish() {
  local name=$1 shown=${2:-}
  if [ "$failures" -ne 0 ]; then
    if [ -n "$shown" ]; then echo "--- screen of run $shown:"; screen_text "e2e:$shown"; fi
    exit 1
  fi
  echo "$name: all checks passed"
  exit 0
}
