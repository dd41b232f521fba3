#include "barepc/boot_facts.h"

#include <cstring>
#include <string_view>

#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

// The fields of the Multiboot information the program reads, at their offsets.
struct MultibootInformation {
  std::uint32_t flags;        // 0: which fields follow
  std::uint32_t memLower;     // 4: flag 0
  std::uint32_t memUpper;     // 8: flag 0, kilobytes from 1 MiB
  std::uint32_t bootDevice;   // 12: flag 1, the drive in the top byte
  std::uint32_t commandLine;  // 16: flag 2
  std::uint32_t moduleCount;  // 20: flag 3
  std::uint32_t modules;      // 24: flag 3, the first of moduleCount
  std::uint32_t unused[9];    // 28: symbols, memory map, drives, configuration
  std::uint32_t loaderName;   // 64: flag 9
};
static_assert(sizeof(MultibootInformation) == 68);

struct MultibootModule {
  std::uint32_t start, end;  // the module's bytes
  std::uint32_t name;        // its string
  std::uint32_t reserved;
};

// The DOS stub's handover, field for field as asm/dos_stub.asm lays it out.
struct [[gnu::packed]] HandoverBytes {
  std::uint32_t lowArea, leave, memoryEnd, breakFlag;
  std::uint8_t dosMajor, dosMinor, fromXms;
};

constexpr std::uint32_t kHasMemory = 1U << 0, kHasBootDevice = 1U << 1, kHasCommandLine = 1U << 2,
                        kHasModules = 1U << 3, kHasLoaderName = 1U << 9;
// A module list longer than this is no loader of ours.
constexpr std::uint32_t kMostModules = 16;

// Copies the text at linear address into destination, cut to fit with its zero.
template <std::size_t kSize>
void CopyText(std::uint32_t address, char (&destination)[kSize]) {
  const char* text = AtLinear<const char>(address);
  std::size_t i = 0;
  for (; i + 1 < kSize && text[i] != '\0'; ++i) destination[i] = text[i];
  destination[i] = '\0';
}

// Returns the DOS stub's handover among the count modules at address, or nothing.
std::optional<DosHandover> FindHandover(std::uint32_t address, std::uint32_t count) {
  for (std::uint32_t i = 0; i < count && i < kMostModules; ++i) {
    MultibootModule module;
    std::memcpy(&module, AtLinear<const void>(address + i * sizeof module), sizeof module);
    char name[32];
    CopyText(module.name, name);
    if (std::string_view(name) != kDosHandoverName) continue;
    if (module.end - module.start < sizeof(HandoverBytes)) return std::nullopt;
    HandoverBytes bytes;
    std::memcpy(&bytes, AtLinear<const void>(module.start), sizeof bytes);
    return DosHandover{bytes.lowArea,  bytes.leave,    bytes.memoryEnd,   bytes.breakFlag,
                       bytes.dosMajor, bytes.dosMinor, bytes.fromXms != 0};
  }
  return std::nullopt;
}

}  // namespace

BootFacts ReadBootFacts(std::uint32_t magic, const void* information) {
  BootFacts facts;
  if (magic != kMultibootMagic || information == nullptr) return facts;
  facts.multiboot = true;
  MultibootInformation info;
  std::memcpy(&info, information, sizeof info);
  if (info.flags & kHasMemory) facts.memoryAboveOneMiB = info.memUpper;
  if (info.flags & kHasBootDevice)
    facts.bootDrive = static_cast<std::uint8_t>(info.bootDevice >> 24);
  if (info.flags & kHasCommandLine) CopyText(info.commandLine, facts.commandLine);
  if (info.flags & kHasLoaderName) CopyText(info.loaderName, facts.loaderName);
  if (info.flags & kHasModules) facts.dos = FindHandover(info.modules, info.moduleCount);
  facts.fromOurFloppy = std::string_view(facts.loaderName) == kOurLoaderName;
  return facts;
}

}  // namespace torvanix::bare
