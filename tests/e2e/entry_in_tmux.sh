#!/usr/bin/env bash
# The addition benchmark from the main menu back to it, in a tmux pane of 80 x 25,
# with entries edited as a user would: the Single operands typed with a slip that is
# mended with the cursor keys, Backspace and insert mode; the Double operands typed
# wrong, blanked with Esc and typed again. Checks the rows of each phase (the entry as
# edited, both times of day in column 15, the result), the cursor after each edit, the
# return to the sub-menu and the main menu, and "5" ending with the terminal as found.
# Usage: entry_in_tmux.sh path/to/torvanix [program arguments]    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$@"

single_prompt="Please enter two single precision numbers separated by a comma? "
double_prompt="Please enter two double precision reals separated by a comma? "
result_row="The result is  4  Please hit any key to continue"

expect_row() {
  local row=$1 wanted=$2 what=$3 shown
  shown=$(screen_row bench "$row")
  [ "$shown" = "$wanted" ] || fail "bench: $what: row $row is \"$shown\", wanted \"$wanted\""
}
expect_cursor() {
  local wanted=$1 what=$2 shown
  shown=$(cursor_of bench)
  [ "${shown%,*,*}" = "$wanted" ] || fail "bench: $what: cursor at ${shown%,*,*}, wanted $wanted"
}

# Checks the START TIME and END TIME rows of a phase and prints the seconds between them.
check_times() {
  local startRow=$1 phase=$2 label row time seconds=()
  for label in "START TIME =  " "END TIME =    "; do
    row=$(screen_row bench "$startRow")
    time=${row:14}
    if [ "${row:0:14}" != "$label" ] ||
      ! [[ $time =~ ^([01][0-9]|2[0-4]):[0-5][0-9]:[0-5][0-9]$ ]]; then
      fail "bench: $phase: row $startRow is \"$row\", wanted \"${label}HH:MM:SS\""
      return
    fi
    seconds+=($((10#${time:0:2} * 3600 + 10#${time:3:2} * 60 + 10#${time:6:2})))
    startRow=$((startRow + 1))
  done
  local elapsed=$(((seconds[1] - seconds[0] + 86400) % 86400))
  [ "$elapsed" -le 60 ] || fail "bench: $phase: END TIME is $elapsed s after START TIME"
}

start_run bench
open_addition_entry bench

# The Single entry: "1.72.5", three places left onto the "2", Backspace takes the "7",
# Ins and "5," go in before the "2": "1.5,2.5", cursor just after the inserted comma.
keys bench 1 . 7 2 . 5 Left Left Left BSpace IC 5 ,
wait_for "screen_has bench '${single_prompt}1.5,2.5'" || fail "bench: the edited entry is not 1.5,2.5"
expect_cursor 3,69 "after the Single edit"
keys bench Enter
wait_for "screen_has bench 'Please hit any key'" || fail "bench: no Single result"
expect_row 1 "20,000 additions" "heading"
expect_row 3 "${single_prompt}1.5,2.5" "Single entry"
check_times 4 Single
expect_row 6 "" "blank row"
expect_row 7 "$result_row" "Single result"
expect_cursor 8,1 "waiting after the Single phase"

# The Double entry: "7,7" blanked by Esc, the cursor back after the prompt, then typed anew.
keys bench x
wait_for "screen_has bench '${double_prompt% }'" || fail "bench: no Double prompt"
keys bench 7 , 7
wait_for "screen_has bench '${double_prompt}7,7'" || fail "bench: the Double entry does not show 7,7"
keys bench Escape
wait_for "[ \"\$(screen_row bench 9)\" = '${double_prompt% }' ]" || fail "bench: Esc left the entry on the screen"
expect_cursor 9,63 "after Esc"
keys bench 2 . 2 5 , 1 . 7 5 Enter
wait_for "[ \"\$(screen_row bench 13)\" = '$result_row' ]" || fail "bench: no Double result"
expect_row 9 "${double_prompt}2.25,1.75" "Double entry"
check_times 10 Double
expect_row 3 "${single_prompt}1.5,2.5" "the Single phase is still on the screen"

# Back to the sub-menu, the main menu, and out.
keys bench x
wait_for "screen_has bench 'Simple Operations - Select Option'" || fail "bench: no return to the sub-menu"
keys bench 6
wait_for "screen_has bench 'Main Menu - Select Option'" || fail "bench: no return to the main menu"
keys bench 5
expect_status bench 0
check_terminal_restored bench

finish entry_in_tmux bench
