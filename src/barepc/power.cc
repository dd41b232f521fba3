#include "barepc/power.h"

#include <string_view>

#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kDebugExitPort = 0xF4;
constexpr std::uint16_t kBochsShutdownPort = 0x8900;
constexpr std::uint8_t kSystemInterrupt = 0x15;

// Runs APM function (INT 15h, AH 53h) with BX and CX; returns false where it fails.
bool CallApm(RealMode& realMode, std::uint8_t function, std::uint32_t bx, std::uint32_t cx) {
  RealRegisters registers;
  registers.eax = 0x5300 | function;
  registers.ebx = bx;
  registers.ecx = cx;
  return !realMode.CallInterrupt(kSystemInterrupt, registers).Carry();
}

// Asks the BIOS's APM to power off: installed, the real-mode interface connected (already
// connected is fine), version 1.2, power management on, then the power state "off".
void ApmPowerOff(RealMode& realMode) {
  if (!CallApm(realMode, 0x00, 0, 0)) return;  // no APM
  CallApm(realMode, 0x04, 0, 0);               // disconnect whatever was connected
  if (!CallApm(realMode, 0x01, 0, 0)) return;
  CallApm(realMode, 0x0E, 0, 0x0102);
  CallApm(realMode, 0x08, 1, 1);
  CallApm(realMode, 0x07, 1, 3);
}

}  // namespace

void SwitchOff(int status, RealMode& realMode, TextSink& screen) {
  WritePort8(kDebugExitPort, static_cast<std::uint8_t>(status));
  ApmPowerOff(realMode);
  for (const char c : std::string_view("Shutdown")) WritePort8(kBochsShutdownPort, c);
  screen << "torvanix: this machine may be switched off now\n";
  StopProcessor();
}

}  // namespace torvanix::bare
