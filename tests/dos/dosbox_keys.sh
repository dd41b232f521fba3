#!/usr/bin/env bash
# The runs of TORVANIX.EXE that take keys, in DOSBox 0.74: DOSBox on an X server of its own
# (Xvfb), xdotool sending its window the keys, and after each run SCREEN.COM, in the same DOS
# session, writing the text screen the run left to a file the host reads; MSTATE.COM takes the
# machine's state before and after, which must not change.
# Session 1: "5", pressed until the program ends: Terminate Test from the Main Menu, which the
# screen still shows, status 0.
# Session 2: "1" and Ctrl-Scroll Lock in turn until it ends: the Simple Operations menu, the
# addition's entry, and the break key there (Ctrl-Scroll Lock, Ctrl-Break's other key and the
# one DOSBox passes on: Ctrl with Pause it gives as Pause): "*Break*" and back at the DOS
# prompt, status 0.
# Session 3: the same with Ctrl-C.
# Session 4: the check (on the software unit, which takes longer) on the console, Ctrl-C
# pressed until it ends: the BIOS holds it, and the check stops at the line it was writing,
# status 130.
# Each run's keys come until its ERRORLEVEL is noted, so that a key pressed before the program
# reads keys (while the stub loads it) costs nothing.
# Usage: dosbox_keys.sh DOS_FOLDER
set -uo pipefail
here=$(dirname "$0")
folder=$1
for tool in dosbox nasm Xvfb xdotool; do
  command -v $tool >/dev/null || { echo "dosbox_keys.sh: no $tool here" >&2; exit 1; }
done

out=$folder/dosbox-keys
rm -rf "$out"
mkdir -p "$out/c"
drive=$out/c
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
cp "$folder/TORVANIX.EXE" "$drive/"
nasm -f bin -o "$drive/MSTATE.COM" "$here/machine_state.asm" || exit 1
nasm -f bin -o "$drive/SCREEN.COM" "$here/screen_text.asm" || exit 1
printf '%s\r\n' "@ECHO OFF" "IF ERRORLEVEL 131 GOTO other" "IF ERRORLEVEL 130 GOTO break" \
  "IF ERRORLEVEL 1 GOTO other" "ECHO %1 0 >> LEVELS.TXT" "GOTO end" ":break" \
  "ECHO %1 130 >> LEVELS.TXT" "GOTO end" ":other" "ECHO %1 other >> LEVELS.TXT" ":end" \
  >"$drive/LEVEL.BAT"

# The X server, on a display it picks itself, kept as it is between the sessions (by default
# it resets when its last client leaves, and a DOSBox that comes then finds no server and
# falls back to SDL's text-mode drivers, with no window to send keys to).
exec 3>"$work/display"
Xvfb -displayfd 3 -noreset -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.out" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; cat "$work/xvfb.out"; exit 1; }
export DISPLAY=:$(cat "$work/display")

status=0
fail() {
  echo "FAIL: $*"
  status=1
}

# Runs one DOS session of the commands given while pressing the keys (xdotool's names) in
# turn, one each interval, until LEVELS.TXT has a line more; says how long it took.
# Usage: session "COMMAND;COMMAND;..." INTERVAL KEY...
runs=0
session() {
  local commands=$1 interval=$2
  shift 2
  runs=$((runs + 1))
  local lines=0 started=$SECONDS
  [ -f "$drive/LEVELS.TXT" ] && lines=$(wc -l <"$drive/LEVELS.TXT")
  local arguments=(-c "mount c $drive" -c "c:")
  IFS=';' read -ra list <<<"$commands"
  for command in "${list[@]}"; do arguments+=(-c "$command"); done
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 300 dosbox "${arguments[@]}" -c exit >"$out/dosbox-$runs.out" 2>&1 &
  local dosbox=$!
  pids+=($dosbox)
  local window=""
  for _ in $(seq 300); do
    window=$(xdotool search --class dosbox 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  if [ -z "$window" ]; then
    fail "no DOSBox window"
    kill $dosbox
    tail -n 5 "$out/dosbox-$runs.out"
    return 1
  fi
  for _ in $(seq 120); do
    for key in "$@"; do
      [ -f "$drive/LEVELS.TXT" ] && [ "$(wc -l <"$drive/LEVELS.TXT")" -gt "$lines" ] && break 2
      xdotool key --window "$window" "$key" 2>/dev/null
      sleep "$interval"
    done
  done
  wait "$dosbox"
  local dosbox_status=$?
  echo "dosbox, the menus with keys $*: status $dosbox_status after $((SECONDS - started)) s"
  [ $dosbox_status -eq 0 ] || fail "DOSBox ended with status $dosbox_status"
}

session "MSTATE > STATE0.TXT;TORVANIX;CALL LEVEL terminate;SCREEN > MENU.TXT;MSTATE > STATE1.TXT" \
  0.5 5
session "TORVANIX;CALL LEVEL break;SCREEN > BREAK.TXT;MSTATE > STATE2.TXT" 0.5 1 ctrl+Scroll_Lock
session "TORVANIX;CALL LEVEL control-c;SCREEN > CONTROLC.TXT;MSTATE > STATE3.TXT" 0.5 1 ctrl+c
session "TORVANIX /CHECK /UNIT SOFTWARE;CALL LEVEL check;SCREEN > CHECK.TXT;MSTATE > STATE4.TXT" \
  0.1 ctrl+c

# Both ended with status 0, the machine as found.
levels=$(tr -d '\r' <"$drive/LEVELS.TXT" 2>/dev/null | sed 's/ *$//')
[ "$levels" = $'terminate 0\nbreak 0\ncontrol-c 0\ncheck 130' ] || fail "the ERRORLEVELs: $(echo $levels)"
for state in STATE1 STATE2 STATE3 STATE4; do
  cmp -s "$drive/STATE0.TXT" "$drive/$state.TXT" || {
    fail "the machine changed by $state:"
    diff "$drive/STATE0.TXT" "$drive/$state.TXT" | head -10
  }
done
# The Main Menu left on the screen by Terminate Test, "*Break*" by Ctrl-C in an entry.
tr -d '\r' <"$drive/MENU.TXT" >"$work/menu.txt"
for line in "Main Menu - Select Option" "1   Test Simple Operations" "2   Test Trigonometrics" \
            "3   Test Transcendentals" "4   Overall 8087 diagnostics" "5   Terminate Test"; do
  grep -qF "$line" "$work/menu.txt" || fail "MENU.TXT lacks '$line'"
done
for name in BREAK CONTROLC; do
  tr -d '\r' <"$drive/$name.TXT" >"$work/$name.txt"
  for line in "20,000 additions" "*Break*"; do
    grep -qF "$line" "$work/$name.txt" || fail "$name.TXT lacks '$line'"
  done
done
tr -d '\r' <"$drive/CHECK.TXT" >"$work/check.txt"
for line in "torvanix: stopped by Ctrl-C or Ctrl-Break" "torvanix exit 130"; do
  grep -qxF "$line" "$work/check.txt" || fail "CHECK.TXT lacks '$line'"
done
[ $status -eq 0 ] || { cat "$work/menu.txt" "$work/BREAK.txt" "$work/check.txt"; exit 1; }
grep -v '^$' "$work/menu.txt" | head -n 12
echo "TORVANIX.EXE's keys in DOSBox: the Main Menu and Terminate Test, the break key and Ctrl-C in an entry, Ctrl-C in the check"
