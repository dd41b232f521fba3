#include "platform/machine_facts.h"

#include <sched.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace torvanix {

#if defined(__x86_64__) || defined(__i386__)
namespace {

// Returns text without the blanks at its ends; the model string is padded in the middle of
// 48 bytes on some processors.
std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace
#endif

std::string ProcessorName() {
#if defined(__x86_64__) || defined(__i386__)
  // Step 1: the vendor, the 12 bytes of leaf 0 in the order EBX, EDX, ECX.
  unsigned registers[4] = {};
  if (__get_cpuid(0, &registers[0], &registers[1], &registers[2], &registers[3]) == 0) {
    return "unknown";
  }
  char vendor[13] = {};
  std::memcpy(vendor, &registers[1], 4);
  std::memcpy(vendor + 4, &registers[3], 4);
  std::memcpy(vendor + 8, &registers[2], 4);
  // Step 2: the model string, leaves 0x80000002 to 0x80000004, where the processor has them.
  std::string name = vendor;
  if (__get_cpuid(0x80000000, &registers[0], &registers[1], &registers[2], &registers[3]) == 0 ||
      registers[0] < 0x80000004) {
    return name;
  }
  char model[49] = {};
  for (unsigned leaf = 0; leaf < 3; ++leaf) {
    __get_cpuid(0x80000002 + leaf, &registers[0], &registers[1], &registers[2], &registers[3]);
    std::memcpy(model + 16 * leaf, registers, 16);
  }
  const std::string trimmed = Trimmed(model);
  return trimmed.empty() ? name : name + ", " + trimmed;
#else
  return "unknown";
#endif
}

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? count : 1;
}

int TerminalColumns(int fd) {
  winsize size{};
  if (isatty(fd) != 1 || ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  return size.ws_col;
}

}  // namespace torvanix
