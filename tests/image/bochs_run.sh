# Runs Bochs for the scripts that boot a guest in it, with WORK/bochsrc and the debugger's
# one command in WORK/commands (continue), its output in WORK/bochs.out and WORK/bochs.err.
# Debian's Bochs has its debugger built in, so its terminal display draws on a pseudo
# terminal of its own, which this reads away. Source it after setting drain="" and a trap
# that kills "$drain". Sets bochs_status and host_seconds; returns 1 when Bochs named no screen.
# shellcheck shell=bash
run_bochs() {
  local work=$1 limit=$2 started bochs_pid screen=""
  started=$(date +%s)
  timeout "$limit" bochs -q -f "$work/bochsrc" -rc "$work/commands" </dev/null \
    >"$work/bochs.out" 2>"$work/bochs.err" &
  bochs_pid=$!
  for _ in $(seq 100); do
    screen=$(grep -o '/dev/pts/[0-9]*' "$work/bochs.err" | head -n 1)
    [ -n "$screen" ] && break
    sleep 0.1
  done
  [ -n "$screen" ] || { echo "FAIL: Bochs named no screen"; cat "$work/bochs.err"; return 1; }
  cat "$screen" >/dev/null 2>&1 &
  drain=$!
  wait "$bochs_pid"
  bochs_status=$?
  host_seconds=$(($(date +%s) - started))
}
