#!/usr/bin/env bash
# Every way the program can end, in a tmux pane of 80 x 25: Terminate, the break key in
# an entry, and the signals that end it from outside (a crash signal among them, and those
# of a timer, a limit and a user). Each
# must leave the terminal's modes as found and the cursor visible on the terminal's own
# screen, with the exit status of its way: 0 for the program's own ends, 128 + the
# signal for a signal, which the program lets end it after giving the terminal back.
# Then the terminal itself goes away (its pane is killed) while the program waits in a
# menu, in an entry, and with SIGHUP blocked so that only the end of its input tells it:
# each time the process must be gone within a second.
# Usage: ways_out_in_tmux.sh path/to/torvanix    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"

# The program's own handler must see SIGSEGV, give the terminal back and re-raise it.
# A sanitizer build already lets a handler the program installs win; this keeps a
# sanitizer runtime that would take the signal first from reporting it instead.
run_env="ASAN_OPTIONS=handle_segv=0:handle_sigbus=0"

# Brings a run to where the way out is tried: the main menu, or an entry holding "1.5"
# in insert mode (which changes the cursor's shape).
reach() {
  local run=$1 place=$2
  [ "$place" = entry ] || return 0
  open_addition_entry "$run"
  keys "$run" 1 . 5 IC
  wait_for "screen_has $run 'comma? 1.5'" || fail "$run: the entry does not show 1.5"
}

# name      place  way           status
ways="
terminate   menu   key:5         0
break       entry  key:C-c       0
sigterm     entry  signal:TERM   143
sighup      menu   signal:HUP    129
sigquit     entry  signal:QUIT   131
sigsegv     menu   signal:SEGV   139
sigsegv_in  entry  signal:SEGV   139
sigusr1     menu   signal:USR1   138
sigalrm     entry  signal:ALRM   142
sigxcpu     menu   signal:XCPU   152
"
while read -r name place way status; do
  [ -n "$name" ] || continue
  start_run "$name"
  reach "$name" "$place"
  case $way in
    key:*) keys "$name" "${way#key:}" ;;
    signal:*) kill -s "${way#signal:}" "$(pid_of "$name")" ;;
  esac
  expect_status "$name" "$status"
  check_terminal_restored "$name"
done <<<"$ways"

# The break: "*Break*" on the row below the entry, and the cursor on a new row after it.
[ "$(screen_row break 3)" = "Please enter two single precision numbers separated by a comma? 1.5" ] ||
  fail "break: the entry row is \"$(screen_row break 3)\""
[ "$(screen_row break 4)" = "*Break*" ] || fail "break: row 4 is \"$(screen_row break 4)\", wanted \"*Break*\""
cursor=$(cursor_of break)
[ "${cursor%,*,*}" = 5,1 ] || fail "break: cursor at ${cursor%,*,*}, wanted row 5, column 1"

# Kills a run's pane and prints the milliseconds until its process was gone, or
# "never" after 2 s.
hang_up() {
  local run=$1 pid started
  pid=$(pid_of "$run")
  started=$(date +%s%N)
  tmux_ kill-pane -t "e2e:$run"
  for _ in $(seq 100); do
    if ! alive "$pid"; then
      echo $((($(date +%s%N) - started) / 1000000))
      return
    fi
    sleep 0.02
  done
  echo never
}

# A window that stays when the hung-up runs' windows go, so that the server lives on.
tmux_ new-window -d -t e2e -n keeper "sleep 60"
hangups="
hangup_menu   menu
hangup_entry  entry
"
# Blocking SIGHUP needs a helper that can set the signal mask before exec.
cat >"$work/block_hangup.pl" <<'PERL'
use POSIX;
sigprocmask(SIG_BLOCK, POSIX::SigSet->new(SIGHUP)) or die;
exec @ARGV;
PERL
if perl -MPOSIX -e 1 2>/dev/null; then hangups+="hangup_blocked entry"; fi
while read -r name place; do
  [ -n "$name" ] || continue
  run_wrapper=""
  [ "$name" = hangup_blocked ] && run_wrapper="perl $work/block_hangup.pl"
  start_run "$name"
  reach "$name" "$place"
  gone=$(hang_up "$name")
  echo "$name: process gone ${gone} ms after the pane was killed"
  if [ "$gone" = never ] || [ "$gone" -gt 1000 ]; then
    fail "$name: the process outlived its terminal by more than a second"
  fi
done <<<"$hangups"

finish ways_out_in_tmux break
