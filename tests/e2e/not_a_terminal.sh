#!/usr/bin/env bash
# Started without a terminal, the program says so in one line on standard error,
# writes nothing else and exits with a non-zero status.
# Usage: not_a_terminal.sh path/to/torvanix
set -u
binary=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$binary" </dev/null >"$work/out" 2>"$work/err"
status=$?
failures=0
[ "$status" -ne 0 ] || { echo "FAIL: exit status 0 without a terminal"; failures=1; }
[ ! -s "$work/out" ] || { echo "FAIL: wrote to standard output:"; cat -A "$work/out"; failures=1; }
lines=$(wc -l <"$work/err")
if [ "$lines" -ne 1 ] || ! grep -q '^torvanix: ' "$work/err"; then
  echo "FAIL: wanted one line \"torvanix: ...\" on standard error, got:"; cat -A "$work/err"; failures=1
fi
exit "$failures"
