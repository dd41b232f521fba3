#include "barepc/bios_keyboard.h"

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kKeyboardInterrupt = 0x16;
constexpr std::uint16_t kZeroFlag = 0x40;

BiosKey KeyOf(std::uint32_t ax) {
  return {static_cast<char>(ax & 0xFF), static_cast<std::uint8_t>(ax >> 8)};
}

}  // namespace

std::optional<BiosKey> TakeKey(RealMode& realMode) {
  RealRegisters check;
  check.eax = 0x0100;  // is a key there? ZF clear when one is
  if (realMode.CallInterrupt(kKeyboardInterrupt, check).flags & kZeroFlag) return std::nullopt;
  return WaitForKey(realMode);
}

BiosKey WaitForKey(RealMode& realMode) {
  RealRegisters read;
  read.eax = 0x0000;
  return KeyOf(realMode.CallInterrupt(kKeyboardInterrupt, read).eax);
}

}  // namespace torvanix::bare
