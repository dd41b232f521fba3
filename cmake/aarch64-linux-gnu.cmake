# Cross build for 64-bit Arm Linux with Debian's g++-aarch64-linux-gnu. The libraries come
# from Debian's arm64 multiarch packages (dpkg --add-architecture arm64, then
# libgtest-dev:arm64 and the rest), which the cross compiler finds under
# /usr/lib/aarch64-linux-gnu by itself. Tests run through qemu-aarch64 (Debian's qemu-user)
# on the arm64 packages' own loader and C library, which those packages bring: under
# qemu-user here the cross toolchain's older C library (in /usr/aarch64-linux-gnu, which -L
# would give it) never returns from pthread_create, and the comparison's tests start threads.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# The arm64 packages install into the host's /usr, beside the host's own: search there for
# libraries, headers and package files, but run the host's programs (python3, bash).
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE BOTH)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
