#!/usr/bin/env bash
# The program started as a user starts it: typed into a bash pane of 80 x 25 whose screen
# is full of the shell's text, once for each terminal type. Every screen must be exactly
# the program's own, all 25 rows: the first main menu, a benchmark and the sub-menu after
# it, the main menu again, the main menu after a suspend (kill -TSTP) and the shell's fg,
# and after Terminate rows 1 to 16 of the menu with the shell's prompt on row 17. Where the
# terminal type has a window title (tmux's status line, xterm's OSC), the title names the
# unit while the program runs, and is the program's no more after it. The bytes
# the pane received must hold no terminfo padding marker ("$<"): padding is the library's
# to expand, not the terminal's to show.
# Usage: first_screen_in_tmux.sh path/to/torvanix    Exit 77 (skipped) without tmux.
source "$(dirname "$0")/tmux_harness.sh" "$1"
terms="tmux-256color screen-256color xterm-256color linux vt100"

# Prints a menu screen as capture-pane shows it: 25 rows, trailing blanks dropped.
# Arguments: the first row of the title block or "", then the title, then the items.
menu_screen() {
  local titleBlock=$1 title=$2 item=0 tab24="                        " tab20="                    "
  shift 2
  {
    printf '\n\n\n\n'
    if [ -n "$titleBlock" ]; then
      printf '%s\n' "$tab24$titleBlock" "${tab24}Copyright (C) 2026 The TORVANIX Authors" \
        "${tab24}Written in ZEPHRAL (tm)" ""
    fi
    printf '%s\n' "$tab24$title" ""
    for text in "$@"; do
      item=$((item + 1))
      echo "$tab20$item   $text"
    done
    for _ in $(seq 25); do echo; done
  } | head -25
}
main_menu_items=("Test Simple Operations" "Test Trigonometrics" "Test Transcendentals"
  "Overall 8087 diagnostics" "Terminate Test")
main_menu=$(menu_screen "TORVANIX Version 1.0" "Main Menu - Select Option" "${main_menu_items[@]}")
# What Terminate leaves: rows 1 to 16 of the menu, and the prompt "$ " on row 17.
after_terminate=$(menu_screen "TORVANIX Version 1.0" "Main Menu - Select Option" \
  "${main_menu_items[@]}" | head -16; echo '$')
simple_menu=$(menu_screen "" "Simple Operations - Select Option" Addition Subtraction \
  Multiplication Division "Square Roots" "Return to Main Menu")

# Waits until a run's screen is exactly the wanted text; on failure shows both.
expect_screen() {
  local run=$1 wanted=$2 what=$3
  # shellcheck disable=SC2016
  wait_for '[ "$(screen_text "e2e:$run")" = "$wanted" ]' && return
  fail "$run: $what is not the program's screen:"
  diff <(echo "$wanted") <(echo "$(screen_text "e2e:$run")") | sed 's/^/    /'
}

# The title names the unit the menus compute on: the x87 where there is one.
title="torvanix: the x87"
"$binary" --bench --unit hardware >/dev/null 2>&1 || title="torvanix: the software unit"
title_of() { tmux_ display -p -t "e2e:$1" '#{pane_title}'; }

tmux_ new-session -d -s e2e -n keeper -x 80 -y 25 "sleep 600"
for term in $terms; do
  run=${term%%-*}
  # Step 1: a shell whose screen is full, its cursor on the last row.
  tmux_ new-window -d -t e2e -n "$run" \
    "env -i PATH='$PATH' HOME='$work' TERM=tmux-256color LANG=C.UTF-8 PS1='\$ ' bash --norc --noprofile -i"
  wait_for "[ \"\$(screen_row $run 1)\" = '\$' ]" || fail "$run: no shell prompt"
  tmux_ pipe-pane -t "e2e:$run" -o "cat >> '$work/$run.bytes'"
  keys "$run" "for i in \$(seq 40); do echo old\$i; done; TERM=$term '$binary'" Enter
  expect_screen "$run" "$main_menu" "the first screen ($term)"
  case $term in
    tmux-* | xterm-*) [ "$(title_of "$run")" = "$title" ] ||
      fail "$run: the title is \"$(title_of "$run")\", wanted \"$title\"" ;;
    *) [[ $(title_of "$run") != torvanix* ]] || fail "$run: $term has no title to set" ;;
  esac
  program=$(pgrep -P "$(tmux_ display -p -t "e2e:$run" '#{pane_pid}')")
  # Step 2: the addition benchmark, and back through its sub-menu.
  keys "$run" 1
  expect_screen "$run" "$simple_menu" "the Simple Operations menu ($term)"
  keys "$run" 1
  wait_for "screen_has $run 'separated by a comma?'" || fail "$run: no prompt for the operands"
  keys "$run" 1.5,2.5 Enter
  wait_for "screen_has $run 'Please hit any key'" || fail "$run: no Single result"
  [ "$(screen_row "$run" 1)" = "20,000 additions" ] || fail "$run: row 1 is \"$(screen_row "$run" 1)\""
  keys "$run" x
  wait_for "screen_has $run 'double precision reals'" || fail "$run: no Double prompt"
  keys "$run" 1,2 Enter
  wait_for "[ \"\$(screen_row $run 13)\" = 'The result is  3  Please hit any key to continue' ]" ||
    fail "$run: no Double result on row 13"
  keys "$run" x
  expect_screen "$run" "$simple_menu" "the Simple Operations menu after the benchmark ($term)"
  keys "$run" 6
  expect_screen "$run" "$main_menu" "the main menu after the benchmark ($term)"
  # Step 3: a stay in the shell, which writes its lines over the screen.
  kill -TSTP "$program"
  wait_for "screen_has $run Stopped" || fail "$run: kill -TSTP did not suspend the program"
  keys "$run" fg Enter
  expect_screen "$run" "$main_menu" "the main menu after fg ($term)"
  # Step 4: Terminate leaves the menu and hands the shell row 17; then the shell tells
  # the exit status.
  keys "$run" 5
  wait_for "! alive $program" || fail "$run: still running after Terminate"
  expect_screen "$run" "$after_terminate" "the screen after Terminate ($term)"
  [[ $(title_of "$run") != torvanix* ]] || fail "$run: the title stayed after Terminate"
  cursor=$(cursor_of "$run")
  [ "${cursor%,*}" = "17,3,1" ] || fail "$run: cursor row,column,visible = ${cursor%,*}, wanted 17,3,1"
  keys "$run" "echo \$? > '$work/$run.status.tmp'; mv '$work/$run.status.tmp' '$work/$run.status'" Enter
  wait_for "ended $run" || fail "$run: the shell did not tell the exit status"
  [ "$(status_of "$run")" = 0 ] || fail "$run: exit status $(status_of "$run"), wanted 0"
  tmux_ pipe-pane -t "e2e:$run"
  grep -qF '$<' "$work/$run.bytes" &&
    fail "$run: the terminal was sent padding markers: $(grep -aoE '.{0,6}[$]<[0-9.*/]*>' "$work/$run.bytes" | head -3 | cat -v | tr '\n' ' ')"
done

finish first_screen_in_tmux "${run:-}"
