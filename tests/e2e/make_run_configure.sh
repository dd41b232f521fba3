#!/usr/bin/env bash
# `make run` on a machine without the libraries of the tests and benchmarks: configuring a
# fresh build directory the way `make run` does looks for the program's own libraries alone,
# ncurses and the JSON library, never for GoogleTest, GoogleMock, Google Benchmark, GMP, MPFR
# or Python. A trace of the configure shows
# every find_package, find_library, find_path and pkg_check_modules it runs, arguments
# expanded. Before it, configures that fail in the same directory (ncurses not found), one
# through make and one by hand, must leave nothing that keeps the next make from configuring.
# Usage: make_run_configure.sh path/to/source/directory path/to/scratch/directory
set -u
source=$1
dir=$2/make-run-configure
trace=$2/make-run-configure.trace.json
log=$2/make-run-configure.log
rm -rf "$dir" "$trace"
mkdir -p "$2"
# A make above this one (make test) hands its command line down; this one has its own.
unset MAKEFLAGS MFLAGS MAKELEVEL
# The Makefile's mark of a configured build directory, which `make run` makes first.
configure() {
  make -s -C "$source" "$dir/CMakeFiles/TargetDirectories.txt" BUILD_DIR="$dir" PACKAGES=true \
    CMAKE_FLAGS="$*" >"$log" 2>&1
}
without_ncurses=-DCMAKE_DISABLE_FIND_PACKAGE_Curses=ON

if configure "$without_ncurses" || ! grep -q Curses "$log"; then
  echo "FAIL: the configure without ncurses did not fail for want of it:"; cat "$log"; exit 1
fi
[ ! -e "$dir/CMakeCache.txt" ] ||
  { echo "FAIL: the failed configure left $dir/CMakeCache.txt behind"; exit 1; }
cmake -S "$source" -B "$dir" "$without_ncurses" >"$log" 2>&1 &&
  { echo "FAIL: the configure by hand without ncurses succeeded"; exit 1; }

configure --trace-expand --trace-format=json-v1 "--trace-redirect=$trace" ||
  { echo "FAIL: the configure after failed ones failed:"; cat "$log"; exit 1; }
searches=$(grep -E '"cmd":"(find_package|find_library|find_path|find_file|pkg_check_modules)"' \
             "$trace" | grep -oE '"args":\[[^]]*\]')
for library in Curses nlohmann_json; do
  grep -q "\"$library\"" <<<"$searches" ||
    { echo "FAIL: the trace does not show $library looked for:"; echo "$searches"; exit 1; }
done
if grep -iE 'gtest|gmock|benchmark|"gmp|mpfr|python' <<<"$searches"; then
  echo "FAIL: the configure of make run looks for the libraries above"; exit 1
fi
echo "make_run_configure: configured after failed configures, the program's libraries alone looked for"
