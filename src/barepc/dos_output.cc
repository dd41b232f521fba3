#include "barepc/dos_output.h"

#include <cstring>

#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kDosInterrupt = 0x21;
constexpr std::uint16_t kIsDevice = 1U << 7;         // device information: a device, not a file
constexpr std::uint16_t kIsConsoleOutput = 1U << 1;  // of a device: the console's output

}  // namespace

DosHandles::Written RealModeDos::Write(std::uint16_t handle, std::string_view bytes) {
  std::memcpy(realMode_.Buffer(), bytes.data(), bytes.size());
  RealRegisters registers;
  registers.eax = 0x4000;
  registers.ebx = handle;
  registers.ecx = static_cast<std::uint32_t>(bytes.size());
  registers.edx = realMode_.BufferOffset();
  const RealRegisters after = realMode_.CallInterrupt(kDosInterrupt, registers);
  if (after.Carry()) return {0, static_cast<std::uint16_t>(after.eax)};
  return {after.eax & 0xFFFF, 0};
}

std::optional<std::uint16_t> RealModeDos::DeviceInformation(std::uint16_t handle) {
  RealRegisters registers;
  registers.eax = 0x4400;
  registers.ebx = handle;
  const RealRegisters after = realMode_.CallInterrupt(kDosInterrupt, registers);
  if (after.Carry()) return std::nullopt;
  return static_cast<std::uint16_t>(after.edx);
}

DosOutput::DosOutput(DosHandles& dos, std::uint16_t handle) : dos_(dos), handle_(handle) {
  if (const std::optional<std::uint16_t> information = dos.DeviceInformation(handle)) {
    device_ = (*information & kIsDevice) != 0;
    console_ = device_ && (*information & kIsConsoleOutput) != 0;
  }
}

void DosOutput::Write(std::string_view text) {
  if (!error_.empty() || text.empty()) return;
  for (const char c : text) {
    if (c == '\n') held_ += '\r';
    held_ += c;
  }
  atLineStart_ = text.back() == '\n';
  if ((device_ && atLineStart_) || held_.size() >= dos_.MostBytes()) Flush();
}

void DosOutput::Flush() {
  std::string_view rest = held_;
  while (!rest.empty() && error_.empty()) {
    const std::string_view piece = rest.substr(0, dos_.MostBytes());
    const DosHandles::Written written = dos_.Write(handle_, piece);
    if (written.error != 0) {
      error_ = "DOS error " + DecimalText(std::uint64_t{written.error});
    } else if (written.count < piece.size()) {
      error_ = "the disk is full";
    }
    rest.remove_prefix(piece.size());
  }
  held_.clear();
}

}  // namespace torvanix::bare
