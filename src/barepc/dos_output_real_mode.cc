// DOS's own handles, through the real-mode half: apart from the sink, so that a test of the
// sink on faked handles links no real mode.
#include "barepc/dos_output.h"

#include <cstring>

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kDosInterrupt = 0x21;

}  // namespace

std::size_t RealModeDos::MostBytes() const {
  return realMode_.BufferSize();
}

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

}  // namespace torvanix::bare
