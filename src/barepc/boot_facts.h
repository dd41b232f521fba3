// What the loader that started the program said, read from its Multiboot information before
// anything can overwrite it: the loader's name, the drive it booted from, the command line
// and the memory above 1 MiB. The floppy's own loader names itself kOurLoaderName, so that the
// program knows the floppy it came from is its own, with TORVANIX.CFG and REPORT.TXT on it.
// Multiboot is the program's one way in: the DOS program's stub loads the image by the same
// header, passes its arguments as the command line and hands over, as a Multiboot module named
// kDosHandoverName, what a program started from DOS needs besides: where the real-mode half's
// low area lies (at 1000h on a bare PC, anywhere below 1 MiB the stub keeps memory for it) and
// the way back to DOS.
#pragma once

#include <cstdint>
#include <optional>

namespace torvanix::bare {

inline constexpr std::uint32_t kMultibootMagic = 0x2BADB002;
inline constexpr const char* kOurLoaderName = "torvanix floppy loader";
inline constexpr const char* kDosHandoverName = "torvanix DOS handover";

// What the DOS program's stub hands over, read from its module (asm/dos_stub.asm: handover).
struct DosHandover {
  std::uint32_t lowArea = 0;    // linear, 16-byte aligned, below 1 MiB
  std::uint32_t leave = 0;      // the stub's way back: segment (high word) and offset
  std::uint32_t memoryEnd = 0;  // linear: the end of the memory above the image it kept
  std::uint32_t breakFlag = 0;  // linear: a byte its Ctrl-C handler sets to 1
  std::uint8_t dosMajor = 0, dosMinor = 0;
  bool fromXms = false;  // the memory is an XMS block (HIMEM.SYS), not the BIOS's INT 15h's
};

struct BootFacts {
  bool multiboot = false;               // the magic was Multiboot's
  bool fromOurFloppy = false;           // the floppy's own loader started it
  std::uint8_t bootDrive = 0xFF;        // the BIOS drive it booted from; FFh where unknown
  std::uint32_t memoryAboveOneMiB = 0;  // kilobytes, from 1 MiB up to the first hole
  char loaderName[64] = {};
  char commandLine[128] = {};
  std::optional<DosHandover> dos;  // the DOS program's stub started it
};

// Returns what magic and the Multiboot information at information say, copied out of it:
// the information and its strings may lie in memory the program takes for itself later.
// Allocates nothing, so that it can run before the program has any memory to allocate from.
BootFacts ReadBootFacts(std::uint32_t magic, const void* information);

}  // namespace torvanix::bare
