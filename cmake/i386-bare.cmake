# A PC with no operating system, from a 386 with a 387 (or a 486DX) on: the program as a
# Multiboot kernel and a boot floppy (`make floppy`), with Debian's multilib g++ and NASM.
#
# Freestanding: no C library, no exceptions, no run-time type information, no thread-safe
# statics (the guards' atomics need an XADD the 386 lacks); every instruction a 386's
# (-march=i386: no CMOV, no BSWAP, no CMPXCHG). Every file but the x87's own is compiled
# without x87 instructions (-mno-80387), so that a machine without an x87 runs the software
# unit without meeting one; Single and Double come back from functions in integer registers
# everywhere (-mno-fp-ret-in-387), so that both kinds of file agree. The BIOS's data area lies in
# the first page, which a freestanding program reads like any memory (--param=min-pagesize=0:
# GCC would take an address there for a null pointer's offset).
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(TORVANIX_BARE ON CACHE BOOL "Build the program for a bare PC" FORCE)

set(CMAKE_CXX_COMPILER g++)
set(CMAKE_CXX_FLAGS_INIT
    "-m32 -march=i386 -mno-80387 -mno-fp-ret-in-387 -ffreestanding -fno-exceptions -fno-rtti \
-fno-threadsafe-statics -fno-pic -fno-stack-protector -fno-asynchronous-unwind-tables \
-ffunction-sections -fdata-sections -fcf-protection=none --param=min-pagesize=0")
# One segment, written, read and run alike: the image has no pages to protect.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-m32 -static -nostdlib -Wl,--gc-sections -Wl,--build-id=none -Wl,-z,noexecstack \
-Wl,--no-warn-rwx-segments")
# Nothing of the C library, nor of libgcc, is linked: Debian builds it with ENDBR32, which a
# 386 or 486 refuses (and so -fcf-protection=none here); the runtime has its divisions.
# The compiler's checks build static libraries: there is nothing to link a test program with.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
