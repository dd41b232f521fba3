#!/usr/bin/env bash
# The processor time the program uses while it waits for a key, in a tmux pane of
# 80 x 25: one run in the main menu and one in an entry with text typed, measured
# together over a few seconds from /proc/<pid>/stat. Each must stay below 1 % of one
# processor; a wait that polls or spins shows up here at once.
# Usage: idle_cpu_in_tmux.sh path/to/torvanix [seconds]    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"
seconds=${2:-3}
ticksPerSecond=$(getconf CLK_TCK)

# Prints the user plus system clock ticks a process has used so far.
cpu_ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

start_run menu
start_run entry
open_addition_entry entry
keys entry 1 . 5 , 2 Left
wait_for "screen_has entry 'comma? 1.5,2'" || fail "entry: the entry does not show 1.5,2"
sleep 0.2  # past the escape delay and the drawing of the last key

declare -A startTicks
for run in menu entry; do startTicks[$run]=$(cpu_ticks "$(pid_of "$run")"); done
started=$(now_ms)
sleep "$seconds"
elapsed=$(($(now_ms) - started))
for run in menu entry; do
  ticks=$(($(cpu_ticks "$(pid_of "$run")") - startTicks[$run]))
  percent=$(awk -v t="$ticks" -v hz="$ticksPerSecond" -v ms="$elapsed" 'BEGIN { printf "%.2f", 100 * t / hz / (ms / 1000) }')
  echo "$run: $ticks ticks of 1/$ticksPerSecond s in $elapsed ms waiting: $percent % of a processor"
  [ $((ticks * 1000 * 100)) -lt $((ticksPerSecond * elapsed)) ] ||
    fail "$run: $percent % of a processor while waiting for a key, wanted below 1 %"
done
for run in menu entry; do alive "$(pid_of "$run")" || fail "$run: the program ended while waiting"; done

finish idle_cpu_in_tmux entry
