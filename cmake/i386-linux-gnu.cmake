# 32-bit x86 Linux on an x86-64 host with Debian's multilib g++ (g++-multilib) and the
# i386 multiarch packages (dpkg --add-architecture i386, then libgtest-dev:i386 and the
# rest). The host runs the programs itself, so the tests need no emulator.
#
# i686 without SSE: the program then runs on any P6-class guest, the oldest whose x87 has
# the FCOMI the operations compare with, and the host's own Single and Double arithmetic
# runs on the x87 as well.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -march=i686 -mfpmath=387")
set(CMAKE_CXX_FLAGS_INIT "-m32 -march=i686 -mfpmath=387")
