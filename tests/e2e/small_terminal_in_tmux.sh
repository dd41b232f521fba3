#!/usr/bin/env bash
# Terminals of 24 rows, the most common default: row 25 is the function-key line, blank
# for the whole run, so they run the program as 25 rows do. Twin runs get the same keys,
# one on 25 rows and one on 24 (80 columns, and 79 for the 40-column screen), through the
# menus, the self-test, a benchmark and Terminate; at every step rows 1 to 24 and the
# cursor of the short run equal those of the tall one (times of day masked). Then a
# terminal too small (60 x 20): its notice says what is needed and how to leave, keys
# typed under it act on nothing, a resize back shows the screen as it was, and Ctrl-C
# ends the program with status 0 and the terminal restored.
# Usage: small_terminal_in_tmux.sh path/to/torvanix    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"

# Prints rows 1 to 24 of a run's screen with the times of day masked, then its cursor.
seen() {
  screen_text "e2e:$1" | head -24 | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/g'
  cursor_of "$1"
}
# Waits until the twins show the same and the tall one's row 25 is blank.
expect_twins() {
  local tall=$1 short=$2 what=$3
  # shellcheck disable=SC2016
  if ! wait_for '[ "$(seen "$tall")" = "$(seen "$short")" ] && [ -z "$(screen_row "$tall" 25)" ]'; then
    fail "$short: $what differs from the 25-row run:"
    diff <(seen "$tall") <(seen "$short") | sed 's/^/    /'
  fi
}
# Sends keys to both twins, then waits for a text to show on the tall one.
both_keys() {
  local tall=$1 short=$2 shown=$3
  shift 3
  keys "$tall" "$@"
  keys "$short" "$@"
  wait_for "screen_has $tall '$shown'" || fail "$tall: no \"$shown\" after keys $*"
}

# Step 1: 80 x 24 through the menus, the self-test, the addition benchmark and Terminate.
run_size="80 25" start_run tall
run_size="80 24" start_run short
expect_twins tall short "the main menu"
both_keys tall short "Hit any key to continue" 4
expect_twins tall short "the self-test"
both_keys tall short "Main Menu" x
both_keys tall short "Square Roots" 1
expect_twins tall short "the Simple Operations menu"
both_keys tall short "separated by a comma?" 1
both_keys tall short "Please hit any key" 1.5,2.5 Enter
expect_twins tall short "the Single result"
both_keys tall short "double precision reals" x
both_keys tall short "The result is  3" 1,2 Enter
expect_twins tall short "the Double result"
both_keys tall short "Square Roots" x
both_keys tall short "Terminate Test" 6
keys tall 5
keys short 5
expect_status tall 0
expect_status short 0
expect_twins tall short "the screen after Terminate"
check_terminal_restored short

# Step 2: 79 x 24, the 40-column screen.
run_size="79 25" start_run narrow_tall
run_size="79 24" start_run narrow_short
expect_twins narrow_tall narrow_short "the 40-column main menu"
both_keys narrow_tall narrow_short "Hit any key to continue" 4
expect_twins narrow_tall narrow_short "the 40-column self-test"
both_keys narrow_tall narrow_short "Main Menu" x
keys narrow_tall 5
keys narrow_short 5
expect_status narrow_short 0
expect_twins narrow_tall narrow_short "the 40-column screen after Terminate"

# Step 3: the notice at 60 x 20, where "5" would end the program and "1" open a menu.
run_size=""
start_run notice
menu=$(screen_text e2e:notice)
tmux_ resize-window -t e2e:notice -x 60 -y 20
wanted=$'torvanix needs 80 x 25\nthis terminal is 60 x 20\nresize it, or press Ctrl-C to quit'
# shellcheck disable=SC2016
wait_for '[ "$(screen_text e2e:notice)" = "$wanted" ]' ||
  fail "notice: at 60 x 20 the screen is \"$(screen_text e2e:notice)\""
keys notice 5 1
sleep 0.3
ended notice && fail "notice: a key typed under the notice ended the program"
tmux_ resize-window -t e2e:notice -x 80 -y 25
# shellcheck disable=SC2016
wait_for '[ "$(screen_text e2e:notice)" = "$menu" ]' ||
  fail "notice: back at 80 x 25 the screen is not the main menu it was"
tmux_ resize-window -t e2e:notice -x 60 -y 20
wait_for "screen_has notice 'Ctrl-C to quit'" || fail "notice: no notice at 60 x 20 the second time"
keys notice C-c
expect_status notice 0
check_terminal_restored notice
screen_has notice 'Ctrl-C to quit' || fail "notice: the notice is gone after Ctrl-C"

finish small_terminal_in_tmux short
