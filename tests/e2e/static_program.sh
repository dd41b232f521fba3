#!/usr/bin/env bash
# A program to copy into a guest as one file: statically linked for the machine named, its
# --check report passing with the stored rows (judged by shape and verdicts, as any x87's
# last bits are its own), the software unit's report the stored one exactly, and its screens
# right in tmux for every terminal type that first_screen_in_tmux.sh tries, which the
# program can only draw by finding their terminfo entries without a shared library's help.
# Usage: static_program.sh path/to/torvanix MACHINE    (MACHINE as `file` names it: x86-64)
set -u
binary=$1
machine=$2
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

described=$(file -b "$binary")
echo "file: $described"
[[ $described == *"statically linked"* ]] || fail "not statically linked"
[[ $described == *"$machine"* ]] || fail "not a program for $machine"
# Stripped, its debug information in the file beside it that its debug link names.
[[ $described == *", stripped"* ]] || fail "not stripped"
[[ $(readelf -p .gnu_debuglink "$binary" 2>&1) == *" ${binary##*/}.debug"* ]] ||
  fail "no debug link to ${binary##*/}.debug"
[[ $(file -b "$binary.debug") == *"with debug_info"* ]] ||
  fail "no debug information in $binary.debug"
# ldd answers a static program with "not a dynamic executable" and a non-zero status.
if loader=$(ldd "$binary" 2>&1); then fail "ldd lists shared libraries: $loader"; fi
echo "ldd: $loader"

stored=$here/../selftest/data/check_expected_software.txt
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$binary" --check >"$report" || fail "--check exit status $?"
shape=$(python3 "$here/../cli/report_shape.py" "$report" "$stored") ||
  fail "--check report departs from the stored rows: $(head -n 5 <<<"$shape")"
echo "--check: $(tail -n 1 "$report")"
"$binary" --check --unit software >"$report" || fail "--check --unit software exit status $?"
cmp -s "$report" "$stored" ||
  fail "--check --unit software differs from the stored report: $(diff "$report" "$stored" | head -5)"

bash "$here/first_screen_in_tmux.sh" "$binary" || fail "the screens in tmux"
[ "$failures" -eq 0 ] || exit 1
echo "static_program: $binary passed"
