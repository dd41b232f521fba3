#!/usr/bin/env bash
# A storm of terminal resizes, hundreds of random sizes a few milliseconds apart, many
# smaller than the 80 x 24 the program needs, against two runs: one waiting in the main
# menu and one in an entry with text typed. Too small a terminal shows a notice of the
# size needed and the size found. Both runs must live through the storm and, once the
# size is 80 x 25 again, show exactly the screen and cursor they showed before it; the
# entry must still hold its text and go on from where it was.
# Usage: resize_in_tmux.sh path/to/torvanix [seed]    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"
seed=${2:-$$}
RANDOM=$seed

both_sized() { tmux_ resize-window -t e2e:menu -x "$1" -y "$2" \; resize-window -t e2e:entry -x "$1" -y "$2"; }
shows_before() { [ "$(screen_text "e2e:$1")" = "${before[$1]}" ] && [ "$(cursor_of "$1")" = "${cursorBefore[$1]}" ]; }

start_run menu
start_run entry
open_addition_entry entry
keys entry 1 . 5 , 2
wait_for "screen_has entry 'comma? 1.5,2'" || fail "entry: the entry does not show 1.5,2"
declare -A before cursorBefore
for run in menu entry; do
  before[$run]=$(screen_text "e2e:$run")
  cursorBefore[$run]=$(cursor_of "$run")
done

# Shows a size too small and waits for the notice, which names both sizes.
expect_notice() {
  both_sized "$1" "$2"
  for run in menu entry; do
    wait_for "screen_has $run 'torvanix needs 80 x 25' && screen_has $run 'this terminal is $1 x $2'" ||
      fail "$run: no notice of the size needed at $1 x $2"
  done
}

expect_notice 60 20
# The storm: widths 10 to 209, heights 3 to 62, so about three in four are too small
# in one direction or both. Every tenth step pauses a little longer.
for step in $(seq 300); do
  both_sized $((10 + RANDOM % 200)) $((3 + RANDOM % 60))
  [ $((step % 10)) -eq 0 ] && sleep 0.01
done
for run in menu entry; do
  alive "$(pid_of "$run")" || fail "$run: the program died in the resize storm (seed $seed)"
done

# Back to 80 x 25: both runs show what they showed before.
expect_restored() {
  both_sized 80 25
  for run in menu entry; do
    wait_for "shows_before $run" || fail "$run: $1 the screen or cursor differs from before the storm"
  done
}

expect_restored "after the storm (seed $seed)"
# A few fixed steps away from the full size and back. Each can move the terminal's
# cursor during the resize (rows pulled back from its scrollback, or re-wrapped), and a
# repaint that trusted the old cursor position would leave a stale row behind.
# At 80 x 24 the screen shows without its row 25, which is blank.
shows_top_rows() {
  [ "$(screen_text "e2e:$1")" = "$(head -24 <<<"${before[$1]}")" ] &&
    [ "$(cursor_of "$1")" = "${cursorBefore[$1]}" ]
}
for size in "60 20" "79 25" "80 24" "70 12"; do
  read -r width height <<<"$size"
  if [ "$size" = "80 24" ]; then
    both_sized 80 24
    for run in menu entry; do
      wait_for "shows_top_rows $run" || fail "$run: at 80 x 24 the screen is not its rows 1 to 24"
    done
  else
    expect_notice "$width" "$height"
  fi
  expect_restored "back from $width x $height"
done

# The entry goes on with its text: ".5" completes "1.5,2.5", whose sum is 4.
keys entry . 5 Enter
wait_for "[ \"\$(screen_row entry 7)\" = 'The result is  4  Please hit any key to continue' ]" ||
  fail "entry: the entry typed before the storm did not give the result 4"
keys menu 5
expect_status menu 0
check_terminal_restored menu

finish resize_in_tmux entry
