#!/usr/bin/env bash
# `make run` builds the program and nothing else before it starts it, so that the first
# menu does not wait for the test suite to build: every build command of its plan (make -n,
# for a build directory that does not exist yet) names the program's target alone.
# Usage: make_run.sh path/to/source/directory
set -u
plan=$(make -n -s -C "$1" run BUILD_DIR=build-plan-only JOBS=1 2>&1) ||
  { echo "FAIL: make -n run failed:"; echo "$plan"; exit 1; }
builds=$(grep -E '^cmake --build' <<<"$plan")
if [ -z "$builds" ] || grep -qvE -- '--target torvanix$' <<<"$builds"; then
  echo "FAIL: make run builds more than the program:"
  echo "$plan"
  exit 1
fi
grep -qxF './build-plan-only/torvanix' <<<"$plan" ||
  { echo "FAIL: make run does not start the program:"; echo "$plan"; exit 1; }
echo "make_run: builds only the program, then starts it"
