#!/usr/bin/env bash
# Runs each libFuzzer target for a fixed time from its seed corpus and reports, per target, the
# executions and what was found. New inputs go to a working corpus in the build directory, so the
# committed seeds stay a handful; findings are kept under <build>/findings/<target>/.
#
# usage: fuzz/run_fuzzers.sh BUILD_DIR SECONDS WORKERS TARGET...
# With WORKERS above 1 each target runs in libFuzzer's fork mode with that many processes.
set -uo pipefail
cd "$(dirname "$0")/.."

build=$1 seconds=$2 workers=$3
shift 3
found_any=0
report=()
for target in "$@"; do
  work="$build/corpus/$target" findings="$build/findings/$target" log="$build/$target.log"
  mkdir -p "$work" "$findings"
  parallel=()
  if ((workers > 1)); then parallel=(-fork="$workers"); fi
  echo "fuzzing $target for ${seconds}s with $workers worker(s); log in $log"
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" "${parallel[@]}" \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" >"$log" 2>&1
  rc=$?
  # One process prints its total at the end; fork mode prints running totals of finished jobs.
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -1)
  if [[ -z $runs ]]; then runs=$(sed -n 's/^#\([0-9]*\):.*/\1/p' "$log" | tail -1); fi
  artifacts=$(find "$findings" -type f | wc -l)
  if ((rc != 0 || artifacts > 0)); then
    found_any=1
    verdict="FOUND $artifacts input(s) in $findings (exit $rc)"
  else
    verdict="nothing found"
  fi
  report+=("$(printf '%-15s %14s executions  %s' "$target" "${runs:-?}" "$verdict")")
done
echo
printf '%s\n' "${report[@]}"
exit "$found_any"
