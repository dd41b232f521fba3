#!/usr/bin/env bash
# Installs the Debian package that `make package` built as a user would (dpkg -i), checks
# what it installed (the program on the path, its man page, copyright file and changelog, its
# declared dependencies), runs the program's --check from the installed path, then removes
# the package and checks that the program went with it.
# Usage: installed_package.sh PACKAGE_BUILD_FOLDER
# Exit 77 (skipped) when not root, or when a torvanix package is installed already: that
# one is left alone.
set -u
folder=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
installed() { dpkg-query -W -f='${Status}' torvanix 2>/dev/null | grep -q 'install ok installed'; }

[ "$(id -u)" -eq 0 ] || { echo "dpkg -i needs root: skipped"; exit 77; }
installed && { echo "a torvanix package is installed already: skipped"; exit 77; }
packages=("$folder"/torvanix_*.deb)
if [ "${#packages[@]}" -ne 1 ] || [ ! -f "${packages[0]}" ]; then
  echo "FAIL: not one torvanix_*.deb in $folder: ${packages[*]}"
  exit 1
fi
trap 'installed && dpkg -r torvanix >/dev/null' EXIT

dpkg -i "${packages[0]}" >/dev/null || { echo "FAIL: dpkg -i ${packages[0]}"; exit 1; }
installed || fail "dpkg does not list torvanix as installed"
depends=$(dpkg-query -W -f='${Depends}' torvanix)
for library in libc6 libncursesw6 libtinfo6 libstdc++6; do
  [[ $depends == *"$library "* ]] || fail "Depends does not name $library: $depends"
done
[ "$(command -v torvanix)" = /usr/bin/torvanix ] || fail "torvanix on the path is '$(command -v torvanix)'"
page=/usr/share/man/man1/torvanix.1.gz
[ "$(zcat "$page" 2>/dev/null | head -c 12)" = ".TH TORVANIX" ] || fail "no man page at $page"
docs=/usr/share/doc/torvanix
head -n 1 "$docs/copyright" | grep -q '^Format: ' || fail "no copyright file at $docs/copyright"
version=$(dpkg-query -W -f='${Version}' torvanix)
[ "$(zcat "$docs/changelog.gz" 2>/dev/null | head -n 1 | cut -d ' ' -f 1-2)" = "torvanix ($version)" ] ||
  fail "$docs/changelog.gz does not begin with version $version"

report=$(/usr/bin/torvanix --check)
status=$?
[ "$status" -eq 0 ] || fail "/usr/bin/torvanix --check: exit status $status"
last=$(tail -n 1 <<<"$report")
[[ $last =~ ^[0-9]+\ passed,\ 0\ failed$ ]] || fail "--check ends with '$last'"
echo "installed /usr/bin/torvanix --check: $last"

dpkg -r torvanix >/dev/null || fail "dpkg -r torvanix"
installed && fail "torvanix is still installed after dpkg -r"
if [ -e /usr/bin/torvanix ] || [ -e "$page" ] || [ -e "$docs" ]; then
  fail "dpkg -r left the program, its man page or its documents"
fi
[ "$failures" -eq 0 ] || exit 1
echo "installed_package: ${packages[0]} installed, checked and removed"
