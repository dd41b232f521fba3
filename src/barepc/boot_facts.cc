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
  std::uint32_t unused[11];   // 20: modules, symbols, memory map, drives, configuration
  std::uint32_t loaderName;   // 64: flag 9
};
static_assert(sizeof(MultibootInformation) == 68);

constexpr std::uint32_t kHasMemory = 1U << 0, kHasBootDevice = 1U << 1, kHasCommandLine = 1U << 2,
                        kHasLoaderName = 1U << 9;

// Copies the text at linear address into destination, cut to fit with its zero.
template <std::size_t kSize>
void CopyText(std::uint32_t address, char (&destination)[kSize]) {
  const char* text = AtLinear<const char>(address);
  std::size_t i = 0;
  for (; i + 1 < kSize && text[i] != '\0'; ++i) destination[i] = text[i];
  destination[i] = '\0';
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
  facts.fromOurFloppy = std::string_view(facts.loaderName) == kOurLoaderName;
  return facts;
}

}  // namespace torvanix::bare
