#include "barepc/pc_terminal.h"

#include "barepc/interrupts.h"
#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

PcConsole* gConsole = nullptr;

void OnTick() {
  if (gConsole == nullptr) return;
  gConsole->speaker.OnTick();
  gConsole->timeOfDay.OnTick();
}

}  // namespace

void PcConsole::Open(std::uint8_t biosShiftFlags) {
  screen.Open();
  speaker.Start();
  timeOfDay.Start();
  keyboard.Start(biosShiftFlags);
  gConsole = this;
  SetIrqHandler(0, OnTick);
}

std::uint8_t PcConsole::Close() {
  SetIrqHandler(0, nullptr);
  gConsole = nullptr;
  speaker.Stop();
  screen.Close();
  return keyboard.Stop();
}

String PcTerminal::ReadKey() {
  KeyEvent key;
  if (!console_.keyboard.TakeKey(key)) return {};
  if (key.character != 0) return String(1, static_cast<char>(key.character));
  return String{'\0', static_cast<char>(key.scanCode)};
}

void PcTerminal::WaitForKey() {
  // Interrupts off while the queue is looked at, and on again by the HLT's own STI, so that a
  // key that comes between the look and the halt still wakes it.
  for (;;) {
    DisableInterrupts();
    if (console_.keyboard.HasKey() || console_.keyboard.BreakPending()) break;
    WaitForInterrupt();
  }
  EnableInterrupts();
}

void PcTerminal::SignalError() {
  console_.speaker.SignalError(static_cast<std::uint32_t>(TimerCounts() % kCountsPerTick));
}

void PcTerminal::Exit(int status) {
  exit_(status);
  StopProcessor();  // exit never comes back
}

}  // namespace torvanix::bare
