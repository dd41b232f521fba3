# The two everyday commands: `make run` and `make test`; `make bench` runs the benchmarks,
# `make fuzz` the libFuzzer targets. `make test-aarch64` and `make test-i386` build and test
# for the other targets, `make static` the programs to copy into a guest, `make image` a PC
# image that boots the program, `make floppy` the check on a bare PC, `make dos` the DOS program
# and `make package` a Debian package.
#
# `make run` needs only what the program uses (a C++ compiler, CMake, make, ncurses and the
# JSON library): a build directory it configures leaves the tests out, and `make build` or
# `make test` switch them on. Each goal first has tools/install_packages.sh install the Debian packages it needs
# (or print the command that does, and stop); PACKAGES=true leaves that out where the
# libraries come from elsewhere.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
PACKAGES ?= tools/install_packages.sh

.PHONY: all build program run test soak bench fuzz test-aarch64 test-i386 static static-i386 \
        image test-image test-image-bochs floppy test-floppy dos test-dos package test-package \
        test-slurm clean

all: build

# What tells make that $(BUILD_DIR) is configured: a file CMake writes once it has generated
# the build system, which a configure that fails never reaches (its cache it does write).
CONFIGURED = $(BUILD_DIR)/CMakeFiles/TargetDirectories.txt

# Configures $(BUILD_DIR) with the tests ON or OFF. A configure that fails takes its cache
# and that mark along, so that the next make configures afresh, not from the values that
# failed; for the same reason a cache without a build system beside it is dropped first.
define configure
cmake -S . -B $(BUILD_DIR) -DBUILD_TESTING=$(1) $(CMAKE_FLAGS) || \
  { rm -f $(BUILD_DIR)/CMakeCache.txt $(CONFIGURED); exit 1; }
endef

$(CONFIGURED):
	$(PACKAGES) program
	rm -f $(BUILD_DIR)/CMakeCache.txt
	$(call configure,OFF)

# Only the program: the first menu should not wait for the whole test suite to build.
program: $(CONFIGURED)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target torvanix

run: program
	./$(BUILD_DIR)/torvanix

# Everything, the tests included, in a build directory configured with them.
build:
	$(PACKAGES) test
	[ -e $(CONFIGURED) ] || rm -f $(BUILD_DIR)/CMakeCache.txt
	grep -sqx 'BUILD_TESTING:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt || $(call configure,ON)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The randomized tests at their full sample counts (millions of operands per operation).
soak: build
	TORVANIX_SOAK=1 ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 3600

# Every test once more in its own build directory, with the 128-bit integer on two 64-bit
# halves as on i386 but on this machine, x87 and all.
HALVES_DIR ?= build-halves
.PHONY: test-halves clean-halves
test-halves:
	$(PACKAGES) test
	cmake -S . -B $(HALVES_DIR) -DTORVANIX_UINT128_HALVES=ON $(CMAKE_FLAGS)
	cmake --build $(HALVES_DIR) -j $(JOBS)
	ctest --test-dir $(HALVES_DIR) --output-on-failure -j $(JOBS)
clean: clean-halves
clean-halves:
	rm -rf $(HALVES_DIR)

# The Google Benchmark programs, optimised, in their own build directory.
BENCH_DIR ?= build-bench
# Interleaved repetitions keep a noisy machine from favouring one side of a pair.
BENCH_FLAGS ?= --benchmark_enable_random_interleaving=true --benchmark_repetitions=10 \
               --benchmark_report_aggregates_only=true --benchmark_min_time=0.2
bench:
	$(PACKAGES) bench
	cmake -S . -B $(BENCH_DIR) -DTORVANIX_BENCH=ON -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS) --target float_ops_bench timed_loops_bench soft_ops_bench \
	  soft_primitives_bench units_bench calibration_bench compare_bench check_bench
	./$(BENCH_DIR)/float_ops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/timed_loops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/soft_ops_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/soft_primitives_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/units_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/calibration_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/compare_bench $(BENCH_FLAGS)
	./$(BENCH_DIR)/check_bench $(BENCH_FLAGS)

# The libFuzzer targets, built with clang and the sanitizers in their own build directory, each
# run for FUZZ_SECONDS; FUZZ_WORKERS above 1 runs each in fork mode with that many processes.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_WORKERS ?= 1
FUZZ_TARGETS ?= numeric_entry number_text line_editor merge_reader eval_arguments dos_arguments
fuzz:
	$(PACKAGES) fuzz
	cmake -S . -B $(FUZZ_DIR) -DTORVANIX_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_WORKERS) $(FUZZ_TARGETS)

# Another target in its own build directory: configure with a toolchain file, build
# everything, run every test, then show the last line of the program's --check report.
# Arguments: the build directory, the toolchain file, the command that starts the program.
define test_target
	cmake -S . -B $(1) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/$(2) $(CMAKE_FLAGS)
	cmake --build $(1) -j $(JOBS)
	ctest --test-dir $(1) --output-on-failure -j $(JOBS)
	$(3) --check > $(1)/check.txt; status=$$?; tail -n 1 $(1)/check.txt; exit $$status
endef

# The aarch64 cross build (Debian's g++-aarch64-linux-gnu and arm64 libraries), whose tests
# and program run under qemu-aarch64.
AARCH64_DIR ?= build-aarch64
test-aarch64:
	$(PACKAGES) aarch64
	$(call test_target,$(AARCH64_DIR),aarch64-linux-gnu.cmake,$(AARCH64_DIR)/tests/torvanix-emulated)

# The i386 build (-m32, Debian's multilib g++ and i386 libraries); this machine runs it.
I386_DIR ?= build-i386
test-i386:
	$(PACKAGES) i386
	$(call test_target,$(I386_DIR),i386-linux-gnu.cmake,$(I386_DIR)/torvanix)

# Statically linked programs for x86-64 and i386, stripped, their debug information beside
# them in torvanix.debug, and each checked: static and stripped, its --check report
# the stored one, and its screens right in tmux for several terminal types (terminfo).
STATIC_DIR ?= build-static
STATIC_I386_DIR ?= build-static-i386
static: static-i386
	cmake -S . -B $(STATIC_DIR) -DTORVANIX_STATIC=ON -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(STATIC_DIR) -j $(JOBS) --target torvanix
	bash tests/e2e/static_program.sh $(STATIC_DIR)/torvanix x86-64
	bash tests/e2e/static_program.sh $(STATIC_I386_DIR)/torvanix "Intel 80386"

# The static i386 program alone, unchecked: the one the PC image boots.
static-i386:
	$(PACKAGES) static
	cmake -S . -B $(STATIC_I386_DIR) -DTORVANIX_STATIC=ON -DBUILD_TESTING=OFF \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i386-linux-gnu.cmake $(CMAKE_FLAGS)
	cmake --build $(STATIC_I386_DIR) -j $(JOBS) --target torvanix

# A PC that boots the static i386 program: Debian's i686 kernel, an initramfs with busybox,
# and CDs that boot them (a boot menu; the check at once).
IMAGE_DIR ?= $(BUILD_DIR)/image
image: static-i386
	$(PACKAGES) image
	bash image/build.sh $(STATIC_I386_DIR)/torvanix $(IMAGE_DIR)

# The image booted under qemu-system-i386 (software emulation, never KVM) on the oldest CPU
# model it boots on and on the newest, each check's serial report checked: complete, failing
# only QEMU's own x87 faults, the README's sample of the first the report's lines; a
# --compare run passed as other arguments; then the CD's menus through QEMU's curses display
# in tmux.
# QEMU 7.2's x87: its primitives and FSIN/FCOS through the host's Double, precision control
# applied to FRNDINT and FSIN, and a status word that never shows C1 as the round-up
# indicator, misses DE on most instructions, never reports a stack fault (an empty register
# or a full stack) and never traps on DE or a stack fault at FWAIT: every group those reach
# fails, which is every group that meets a denormal, an empty register or a full stack or
# rounds, all but FNSTCW, FFREE, FNSTENV and FXAM. Its values of FADD, FSUB, FMUL, FDIV and
# FSQRT pass.
QEMU_FAULTS ?= fld m32,fld m64,fstp m32,fstp m32/rc-up,fstp m32/rc-down,fstp m32/rc-chop,fstp m64,fstp m64/pc24,fstp m64/rc-up,fstp m64/rc-down,fstp m64/rc-chop,fadd,fadd/pc24,fadd/pc53,fadd/rc-up,fadd/rc-down,fadd/rc-chop,fsub,fsub/pc24,fsub/pc53,fmul,fmul/pc24,fmul/pc53,fmul/rc-up,fmul/rc-down,fmul/rc-chop,fdiv,fdiv/pc24,fdiv/pc53,fdiv/rc-up,fdiv/rc-down,fdiv/rc-chop,fsqrt,fsqrt/pc24,fsqrt/pc53,fsqrt/rc-up,fsqrt/rc-down,fsqrt/rc-chop,fchs,fabs,fprem,fprem/pc24,frndint,frndint/pc24,frndint/rc-up,frndint/rc-down,frndint/rc-chop,fscale,fscale/pc24,fscale/rc-chop,fptan,fpatan,fyl2x,fyl2x/pc24,f2xm1,f2xm1/pc24,fldpi,fldpi/pc24,fldpi/rc-up,fldpi/rc-down,fldpi/rc-chop,fldl2e,fldl2e/rc-up,fldl2e/rc-down,fldl2e/rc-chop,fld1,fldz,fcomi,fsin,fsin/pc24,fcos,fcos/pc24,fsincos,fyl2xp1,fprem1,fxtract,fild m16,fild m32,fild m64,fist m16,fist m32,fistp m16,fistp m32,fistp m32/rc-up,fistp m32/rc-down,fistp m32/rc-chop,fistp m64,fisttp m16,fisttp m32,fisttp m64,fisttp m64/rc-up,fbld,fbstp,fbstp/rc-up,fbstp/rc-down,fbstp/rc-chop,fldl2t,fldl2t/rc-up,fldl2t/rc-down,fldl2t/rc-chop,fldlg2,fldlg2/rc-up,fldlg2/rc-down,fldlg2/rc-chop,fldln2,fldln2/rc-up,fldln2/rc-down,fldln2/rc-chop,fcom,fcomp,fcompp,fucom,fucomi,ftst,fxch,fldcw,fwait
# Of the instructions qemu_compare.sh reads, those whose random operands QEMU gets wrong.
QEMU_COMPARE_FAULTS ?= fstp m32,fstp m64,fadd,fsub,fmul,fdiv,fsqrt,fprem,frndint,fscale,fptan
test-image: image
	bash tests/image/qemu_check.sh $(IMAGE_DIR) $(STATIC_I386_DIR)/torvanix pentium2 "$(QEMU_FAULTS)" \
	  --flag fpu --flag cmov --no-flag sse --no-flag pni
	python3 tools/doc_samples.py --check-files $(IMAGE_DIR)
	bash tests/image/qemu_check.sh $(IMAGE_DIR) $(STATIC_I386_DIR)/torvanix max "$(QEMU_FAULTS)" \
	  --flag fpu --flag cmov --flag sse2 --flag pni
	bash tests/image/qemu_compare.sh $(IMAGE_DIR) max "$(QEMU_COMPARE_FAULTS)"
	bash tests/image/iso_in_tmux.sh $(IMAGE_DIR)/torvanix.iso

# The check CD booted in Bochs (Debian's bochs, bochsbios, vgabios and bochs-term), its
# serial report checked against Bochs's own x87 faults: FPATAN, FYL2X, FSIN, FCOS, FSINCOS and
# FYL2XP1 off by more than a unit on some operands, and FRNDINT, under every control word,
# leaving a pseudo-denormal as it is (it is a denormal, which rounds to 0 with DE and PE);
# some two minutes, not part of CI.
BOCHS_CPU ?= p2_klamath
BOCHS_FAULTS ?= frndint,frndint/pc24,frndint/rc-up,frndint/rc-down,frndint/rc-chop,fpatan,fyl2x,fyl2x/pc24,fsin,fcos,fsincos,fyl2xp1
test-image-bochs: image
	$(PACKAGES) bochs
	bash tests/image/bochs_check.sh $(IMAGE_DIR) $(STATIC_I386_DIR)/torvanix $(BOCHS_CPU) \
	  $(BOCHS_FAULTS) --flag fpu --flag cmov

# The check on a bare PC, from a 386 with a 387 on: torvanix.elf, a Multiboot kernel, and
# torvanix.img, a 1.44 MB FAT12 boot floppy with its own loader, TORVANIX.CFG and REPORT.TXT,
# built freestanding by the bare toolchain file (a test build makes the same in its floppy/,
# to check the image's instructions).
FLOPPY_DIR ?= $(BUILD_DIR)/floppy
floppy:
	$(PACKAGES) floppy
	cmake -S . -B $(FLOPPY_DIR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i386-bare.cmake
	cmake --build $(FLOPPY_DIR) -j $(JOBS)

# The floppy booted under qemu-system-i386 -cpu 486 and the kernel under -cpu pentium, each
# serial report checked (complete; QEMU's own faults named as the Linux image's check names
# them, but FCOMI, FUCOMI and FISTTP, which a 486 and a Pentium lack; the bare machine's
# groups QEMU gets wrong: #MF missing at FSTP, IRQ 13 not run, as QEMU would abort,
# FNSTENV's and FNSAVE's opcode and their real-mode forms), and the floppy's REPORT.TXT read back with mtools; then the
# kernel with "check software", whose report must be the Linux program's stored one; and the
# README's sample of the floppy's report. QEMU's cases: its FPTAN and FSIN through the host's
# Double.
BARE_GROUPS = \#mf,irq13,fnstenv/pm,fnstenv/real,fnsave/pm,fnsave/real
BARE_QEMU_FAULTS ?= $(QEMU_FAULTS),$(BARE_GROUPS)
QEMU_CASE_FAULTS ?= Double tan 1,Double tan -1,Double sin 1E+22 through the Pi64 reduction
test-floppy: floppy program
	bash tests/barepc/qemu_floppy.sh $(FLOPPY_DIR) $(BUILD_DIR)/torvanix "$(BARE_QEMU_FAULTS)" \
	  "$(QEMU_CASE_FAULTS)"
	python3 tools/doc_samples.py --check-files $(FLOPPY_DIR)

# The floppy as built, its menus, booted under qemu-system-i386 -cpu 486 and driven through
# QEMU's monitor: the Main Menu, a benchmark with its operands typed, the self-test and
# Terminate Test; then Ctrl-Break in an entry. Its screens stay in $(FLOPPY_DIR)/menus-*.txt.
.PHONY: test-floppy-menus
test-floppy-menus: floppy
	python3 tests/barepc/qemu_menus.py $(FLOPPY_DIR)

# The same floppy in Bochs (Debian's, its Pentium: Bochs has no older model), its report checked
# against Bochs's faults (the Bochs image's, and the waiting instruction run through before
# IRQ 13), and in DOSBox 0.74 by its boot command, its report checked complete and against
# DOSBox's faults (the DOS program's, DOSBOX_FAULTS below; DOSBOX_CPUTYPE and DOSBOX_CORE
# choose its processor, which lacks FCOMI, FUCOMI and FISTTP: 53-bit arithmetic, no exception
# flags, C1 or stack faults, every group but FNSTCW, FFREE and FNSTENV, and the bare machine's
# all); a minute and a half each, not part of CI.
DOSBOX_FLOPPY_FAULTS ?= $(DOSBOX_FAULTS)
BOCHS_FLOPPY_FAULTS ?= $(BOCHS_FAULTS),irq13
DOSBOX_CPUTYPE ?= auto
DOSBOX_CORE ?= auto
.PHONY: test-floppy-bochs test-floppy-dosbox test-floppy-menus-bochs
test-floppy-bochs: floppy program
	bash tests/barepc/bochs_floppy.sh $(FLOPPY_DIR) $(BUILD_DIR)/torvanix "$(BOCHS_FLOPPY_FAULTS)" ""
test-floppy-dosbox: floppy program
	bash tests/barepc/dosbox_floppy.sh $(FLOPPY_DIR) $(BUILD_DIR)/torvanix $(DOSBOX_CPUTYPE) \
	  $(DOSBOX_CORE) "$(DOSBOX_FLOPPY_FAULTS)"
# The floppy's menus in Bochs's terminal display, through a tmux pane: the Main Menu, the
# self-test and Terminate Test; some 20 s, not part of CI.
test-floppy-menus-bochs: floppy
	bash tests/barepc/bochs_menus.sh $(FLOPPY_DIR)

# The DOS program, build/dos/TORVANIX.EXE: the same program as the floppy's, started from the
# DOS prompt of a 386 or later by a real-mode stub of its own, built by the bare toolchain file
# (with V86TEST.EXE beside it, its stub taking every processor for one in virtual-8086 mode).
DOS_DIR ?= $(BUILD_DIR)/dos
dos:
	$(PACKAGES) dos
	cmake -S . -B $(DOS_DIR) -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/i386-bare.cmake
	cmake --build $(DOS_DIR) -j $(JOBS) --target dos

# TORVANIX.EXE in DOSBox 0.74, headless: the check's redirected report checked (complete,
# DOSBox's own faults alone), a DOS session of the other runs with the machine's state checked
# unchanged after each, then the runs that take keys, DOSBox on an X server of its own (Xvfb)
# and xdotool pressing them: the menus to Terminate Test, the break key and Ctrl-C in an entry,
# Ctrl-C in the check; and the README's sample of the report. DOSBox 0.74's x87 computes in the host's Double: 53-bit results whatever
# the precision control, the rounding control ignored, no exception flags and no C1, no
# unmasked exception delivered (#MF, IRQ 13, FWAIT), an 80-bit infinity loaded as 1.0 and
# stored as 43FF:8000000000000000 (so that every probe's state, which FLD and FSTP m80 make,
# is one it cannot hold), FBSTP truncating, FNSTENV's and FNSAVE's images in the wrong form:
# nearly every instruction fails somewhere. Its cases: the Double powers (the accuracy check's
# too), the halfway case, exp and powers of infinities, cos 1 and cos -1, sin and tan near pi
# and pi/2, and the Pi64 reductions. DOSBOX_CPUTYPE and DOSBOX_CORE choose its [cpu]
# settings; none changes a result.
DOSBOX_FAULTS ?= fld m32,fld m64,fstp m32,fstp m32/rc-up,fstp m32/rc-down,fstp m32/rc-chop,fstp m64,fstp m64/pc24,fstp m64/rc-up,fstp m64/rc-down,fstp m64/rc-chop,fadd,fadd/pc24,fadd/pc53,fadd/rc-up,fadd/rc-down,fadd/rc-chop,fsub,fsub/pc24,fsub/pc53,fmul,fmul/pc24,fmul/pc53,fmul/rc-up,fmul/rc-down,fmul/rc-chop,fdiv,fdiv/pc24,fdiv/pc53,fdiv/rc-up,fdiv/rc-down,fdiv/rc-chop,fsqrt,fsqrt/pc24,fsqrt/pc53,fsqrt/rc-up,fsqrt/rc-down,fsqrt/rc-chop,fchs,fabs,fprem,fprem/pc24,frndint,frndint/pc24,frndint/rc-up,frndint/rc-down,frndint/rc-chop,fscale,fscale/pc24,fscale/rc-chop,fptan,fpatan,fyl2x,fyl2x/pc24,f2xm1,f2xm1/pc24,fldpi,fldpi/pc24,fldpi/rc-up,fldpi/rc-down,fldpi/rc-chop,fldl2e,fldl2e/rc-up,fldl2e/rc-down,fldl2e/rc-chop,fld1,fldz,fsin,fsin/pc24,fcos,fcos/pc24,fsincos,fyl2xp1,fprem1,fxtract,fild m16,fild m32,fild m64,fist m16,fist m32,fistp m16,fistp m32,fistp m32/rc-up,fistp m32/rc-down,fistp m32/rc-chop,fistp m64,fbld,fbstp,fbstp/rc-up,fbstp/rc-down,fbstp/rc-chop,fldl2t,fldl2t/rc-up,fldl2t/rc-down,fldl2t/rc-chop,fldlg2,fldlg2/rc-up,fldlg2/rc-down,fldlg2/rc-chop,fldln2,fldln2/rc-up,fldln2/rc-down,fldln2/rc-chop,fcom,fcomp,fcompp,fucom,ftst,fxam,fxch,fldcw,fwait,$(BARE_GROUPS)
DOSBOX_CASE_FAULTS ?= Double self-test power,Double 1 + (2^-53 + 2^-80): Extended halfway goes to even,Double exp +inf is the NaN with sign clear,Double exp -inf is the NaN with sign clear,Single exp -inf is the NaN with sign clear,Double 10 ^ 15 is 1E+15 exactly,Double 9.99 ^ 20,Double +inf ^ 2 is the NaN with sign clear,Double -inf ^ 3 is that NaN negated,Double 2 ^ +inf is the NaN with sign clear,Double -2 ^ +inf counts as even,Double cos 1,Double cos -1,Double sin of the Double nearest pi is Pi64 minus it,Double tan of the Double nearest pi/2 is 2^63 / 565,Double sin 1E+22 through the Pi64 reduction,Double sin 1000000 through the Pi64 reduction
test-dos: dos program
	$(PACKAGES) dosbox
	bash tests/dos/dosbox_dos.sh $(DOS_DIR) $(BUILD_DIR)/torvanix "$(DOSBOX_FAULTS)" \
	  "$(DOSBOX_CASE_FAULTS)" $(DOSBOX_CPUTYPE) $(DOSBOX_CORE)
	[ "$(DOSBOX_CPUTYPE)-$(DOSBOX_CORE)" != auto-auto ] || \
	  python3 tools/doc_samples.py --check-files $(DOS_DIR)/dosbox-auto-auto/c
	bash tests/dos/dosbox_keys.sh $(DOS_DIR)

# A Debian package of the program and its man page, built by CPack with the dependencies that
# dpkg-shlibdeps finds, in its own optimised build directory. TORVANIX_PACKAGE_MAINTAINER
# (in CMAKE_FLAGS) names its maintainer: -DTORVANIX_PACKAGE_MAINTAINER='A Name <address>'.
PACKAGE_DIR ?= build-package
package:
	$(PACKAGES) package
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_DIR) -j $(JOBS) --target package

# The package judged by lintian (an error or a warning fails), installed with dpkg as a user
# would, its program's --check run from the installed path, and removed again (needs root).
test-package: package
	lintian --fail-on error,warning $(PACKAGE_DIR)/torvanix_*.deb
	bash tests/package/installed_package.sh $(PACKAGE_DIR)

# The README's sharded runs as it prints them, with small numbers: its GNU parallel lines, and
# its Slurm array job on a one-node Slurm (Debian's slurmctld, slurmd and MUNGE) that the test
# starts on localhost and stops again (needs root); each merged report must be one whole run's.
test-slurm: program
	$(PACKAGES) slurm
	bash tests/shards/readme_shards.sh $(BUILD_DIR)/torvanix README.md

clean:
	rm -rf $(BUILD_DIR) $(BENCH_DIR) $(FUZZ_DIR) $(AARCH64_DIR) $(I386_DIR) $(STATIC_DIR) \
	  $(STATIC_I386_DIR) $(PACKAGE_DIR)
