// What the loader that started the program said, read from its Multiboot information before
// anything can overwrite it: the loader's name, the drive it booted from, the command line
// and the memory above 1 MiB. The floppy's own loader names itself kOurLoaderName, so that the
// program knows the floppy it came from is its own, with TORVANIX.CFG and REPORT.TXT on it.
// Multiboot is the program's one way in: a loader of another kind (a DOS program's stub, say)
// loads the flat image by the same header and passes its own name and its arguments as the
// command line; the real-mode half's low area, at 1000h on a bare PC, can lie anywhere below
// 1 MiB (real_mode.h), where such a loader keeps memory for it.
#pragma once

#include <cstdint>

namespace torvanix::bare {

inline constexpr std::uint32_t kMultibootMagic = 0x2BADB002;
inline constexpr const char* kOurLoaderName = "torvanix floppy loader";

struct BootFacts {
  bool multiboot = false;               // the magic was Multiboot's
  bool fromOurFloppy = false;           // the floppy's own loader started it
  std::uint8_t bootDrive = 0xFF;        // the BIOS drive it booted from; FFh where unknown
  std::uint32_t memoryAboveOneMiB = 0;  // kilobytes, from 1 MiB up to the first hole
  char loaderName[64] = {};
  char commandLine[128] = {};
};

// Returns what magic and the Multiboot information at information say, copied out of it:
// the information and its strings may lie in memory the program takes for itself later.
// Allocates nothing, so that it can run before the program has any memory to allocate from.
BootFacts ReadBootFacts(std::uint32_t magic, const void* information);

}  // namespace torvanix::bare
