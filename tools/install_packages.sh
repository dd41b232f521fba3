#!/usr/bin/env bash
# Installs the Debian packages that the Makefile's goals need, named by group (test when none
# is named):
#   program  `make run`: a C++ compiler, CMake, make, ncurses and the JSON library
#   test     `make test`: the program's, GoogleTest, GMP, MPFR, tmux, Python, and what builds
#            the bare PC's image whose instructions it checks (the multilib compilers, NASM)
#   bench    `make bench`: the program's and Google Benchmark
#   fuzz     `make fuzz`: the program's, clang and its libFuzzer and sanitizer runtimes
#   aarch64  `make test-aarch64`: the tests', the cross compiler, qemu-user, arm64 libraries
#   i386     `make test-i386`: the tests', the multilib compilers, i386 libraries
#   static   `make static`: the program's, `file`, tmux and the i386 compiler and ncurses
#   image    `make image` and `make test-image`: the static ones, the i686 kernel, a static
#            busybox, ISOLINUX and xorriso, and qemu-system-i386 to boot it
#   bochs    `make test-image-bochs`: the image's and Debian's Bochs
#   floppy   `make floppy` and `make test-floppy`: the program's, the multilib compilers, NASM,
#            Python, mtools and qemu-system-i386 to boot it
#   dos      `make dos`: the program's, the multilib compilers, NASM and Python
#   dosbox   `make test-dos`: the DOS program's, DOSBox to run it, and an X server (Xvfb) and
#            xdotool to drive its menus
#   package  `make package` and `make test-package`: the program's, dpkg-shlibdeps and lintian
#   slurm    `make test-slurm`: the program's, Slurm's controller, node daemon and commands,
#            MUNGE, and GNU parallel
# As root, or through a sudo that asks no password, it installs whatever is missing (adding
# the foreign architectures first); otherwise it prints the one command that does and exits
# with status 1. With nothing missing it prints nothing: `make test` runs it every time.
# Where there is no dpkg it checks nothing and says so.
# Usage: tools/install_packages.sh [GROUP...]
set -euo pipefail

# The libraries that a build with the tests links, for another architecture as NAME:ARCH.
test_libraries=(libgtest-dev libgmock-dev libncurses-dev libgmp-dev libmpfr-dev)
# The multilib compilers are the versioned ones: gcc-multilib conflicts with the cross
# compiler, g++-12-multilib does not.
multilib=(gcc-12-multilib g++-12-multilib)

wanted=()
# Adds one group's packages to wanted, those of the group it builds on first.
AddGroup() {
  case $1 in
    program) wanted+=(g++ cmake make libncurses-dev nlohmann-json3-dev) ;;
    test)
      AddGroup program
      wanted+=(libgtest-dev libgmock-dev libgmp-dev libmpfr-dev tmux locales python3
               "${multilib[@]}" nasm)
      ;;
    bench) AddGroup program && wanted+=(libbenchmark-dev) ;;
    # clang only recommends the runtimes, which a --no-install-recommends install leaves out.
    fuzz) AddGroup program && wanted+=(clang libclang-rt-dev) ;;
    # The tests run under qemu-user on the arm64 C and C++ libraries, not the cross ones.
    aarch64)
      AddGroup test
      wanted+=(g++-aarch64-linux-gnu qemu-user "${test_libraries[@]/%/:arm64}" libc6:arm64
               libstdc++6:arm64)
      ;;
    i386) AddGroup test && wanted+=("${multilib[@]}" "${test_libraries[@]/%/:i386}") ;;
    static) AddGroup program && wanted+=(file tmux "${multilib[@]}" libncurses-dev:i386) ;;
    image)
      AddGroup static
      wanted+=(python3 linux-image-686:i386 busybox-static:i386 isolinux syslinux-common xorriso
               qemu-system-x86)
      ;;
    bochs) AddGroup image && wanted+=(bochs bochsbios vgabios bochs-term) ;;
    package) AddGroup program && wanted+=(dpkg-dev lintian) ;;
    slurm) AddGroup program && wanted+=(slurmctld slurmd slurm-client munge parallel) ;;
    floppy) AddGroup program && wanted+=("${multilib[@]}" nasm python3 mtools qemu-system-x86) ;;
    dos) AddGroup program && wanted+=("${multilib[@]}" nasm python3) ;;
    dosbox) AddGroup dos && wanted+=(dosbox xvfb xdotool) ;;
    *)
      echo "$0: no group '$1' (program, test, bench, fuzz, aarch64, i386, static, image, bochs, package, slurm, floppy, dos, dosbox)" >&2
      exit 2
      ;;
  esac
}

[ $# -gt 0 ] || set -- test
for group in "$@"; do AddGroup "$group"; done

if ! command -v dpkg-query >/dev/null; then
  echo "$0: no dpkg here, so the packages of '$*' are not checked" >&2
  exit 0
fi

# Step 1: one query names every installed package of those names as NAME:ARCH.
native=$(dpkg --print-architecture)
declare -A installed=()
while read -r status package; do
  if [ "$status" = installed ]; then installed[$package]=1; fi
done < <(dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture}\n' \
           "${wanted[@]%%:*}" 2>/dev/null || true)

# Step 2: a name without an architecture is the machine's own or an architecture-free one.
missing=()
architectures=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  name=${package%%:*}
  architecture=$native
  [ "$name" = "$package" ] || architecture=${package#*:}
  [ -n "${installed[$name:$architecture]:-}" ] || [ -n "${installed[$name:all]:-}" ] && continue
  missing+=("$package")
  [ "$architecture" = "$native" ] || architectures+=("$architecture")
done
[ ${#missing[@]} -gt 0 ] || exit 0

# Step 3: an architecture that dpkg does not know yet is added before the package lists are read.
known=" $(dpkg --print-foreign-architectures | tr '\n' ' ') "
commands=()
for architecture in $(printf '%s\n' "${architectures[@]}" | sort -u); do
  [[ $known == *" $architecture "* ]] || commands+=("dpkg --add-architecture $architecture")
done
commands+=("apt-get update" "apt-get install -y --no-install-recommends ${missing[*]}")

# Step 4: root runs them, a user through a sudo that asks no password; anyone else is told.
if [ "$(id -u)" -eq 0 ]; then
  asRoot=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  asRoot=(sudo -n)
else
  echo "$0: missing Debian packages: ${missing[*]}" >&2
  echo "install them as root, then run the same make again:" >&2
  command=$(printf ' && %s' "${commands[@]}")
  echo "  sudo sh -c '${command:4}'" >&2
  exit 1
fi
echo "$0: installing ${missing[*]}" >&2
for command in "${commands[@]}"; do
  # The word splitting of each command is wanted: its arguments are package names.
  # shellcheck disable=SC2086
  "${asRoot[@]}" env DEBIAN_FRONTEND=noninteractive $command >/dev/null
done
