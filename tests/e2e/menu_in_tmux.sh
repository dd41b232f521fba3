#!/usr/bin/env bash
# Runs the real program in a detached tmux pane of 80 x 25 and checks what a user
# sees: the main menu; control keys that must not act as signals or flow control, and
# Alt with a digit, which has no character code and so chooses nothing;
# "5" ending the run with status 0, the menu left on the screen and the cursor on
# row 17; the terminal's modes (stty -g) the same before and after. A second run
# shows that a break (Ctrl-C) discards no key typed before it.
# Usage: menu_in_tmux.sh path/to/torvanix    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"

# Run 1: keys that do nothing in the menu, then Terminate.
start_run terminate
menu=$(screen_text e2e:terminate)
keys terminate C-c C-z 'C-\' C-s C-q C-v Escape Up F1 M-a M-1 M-4 M-0 M-- M-= 0 9
sleep 0.3
ended terminate && fail "terminate: a control key ended the program"
[ "$(screen_text e2e:terminate)" = "$menu" ] || fail "terminate: ignored keys changed the screen"
keys terminate 5
expect_status terminate 0
check_modes_restored terminate
[ "$(screen_row terminate 9)" = "                        Main Menu - Select Option" ] ||
  fail "terminate: the main menu is gone from the screen after the end"
[ "$(screen_row terminate 15)" = "                    5   Terminate Test" ] ||
  fail "terminate: row 15 no longer holds the last menu item"
cursor=$(cursor_of terminate)
[ "$cursor" = "17,1,1,0" ] ||
  fail "terminate: cursor row,column,visible,alternate screen = $cursor, wanted row 17, column 1, visible, normal screen"

# Run 2: "5" and then Ctrl-C typed while the program is stopped, so both wait in the
# terminal: the break must not flush the "5" queued ahead of it.
start_run queued stoppable
kill -STOP "$(pid_of queued)"
keys queued 5 C-c
sleep 0.2
kill -CONT "$(pid_of queued)"
wait_for "ended queued" || fail "queued: the \"5\" typed before Ctrl-C was lost"
expect_status queued 0
check_modes_restored queued

finish menu_in_tmux terminate
