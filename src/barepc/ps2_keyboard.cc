#include "barepc/ps2_keyboard.h"

#include "barepc/interrupts.h"
#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kDataPort = 0x60;
constexpr std::uint16_t kStatusPort = 0x64;  // written: the controller's commands
constexpr std::uint8_t kOutputFull = 0x01;   // a byte waits at the data port
constexpr std::uint8_t kInputFull = 0x02;    // the controller has not taken the last byte sent
constexpr std::uint8_t kFromMouse = 0x20;    // the waiting byte is the mouse's
constexpr std::uint8_t kSetLights = 0xED;
constexpr std::uint8_t kAcknowledge = 0xFA;
constexpr std::uint8_t kResend = 0xFE;
constexpr std::uint8_t kPulseReset = 0xFE;  // the controller's command: the processor's reset line
constexpr std::uint32_t kKeyboardIrq = 1;
// Polls of the controller a byte sent may wait for: far more than any controller takes.
constexpr int kMostPolls = 100000;

Ps2Keyboard* gKeyboard = nullptr;

void OnKeyboardIrq() {
  if (gKeyboard != nullptr) gKeyboard->TakeByte();
}

}  // namespace

void Ps2Keyboard::Start(std::uint8_t biosFlags) {
  decoder_ = ScanCodeDecoder(biosFlags);
  gKeyboard = this;
  // A byte already waiting has raised IRQ 1 before the interrupt was taken: it would never
  // come again, and no key after it either.
  for (int i = 0; i < 16 && (ReadPort8(kStatusPort) & kOutputFull) != 0; ++i) TakeByte();
  SetIrqHandler(kKeyboardIrq, OnKeyboardIrq);
  SetIrqMasked(kKeyboardIrq, false);
  const std::uint32_t flags = DisableInterruptsSaving();
  UpdateLights();
  RestoreInterrupts(flags);
}

std::uint8_t Ps2Keyboard::Stop() {
  SetIrqMasked(kKeyboardIrq, true);
  SetIrqHandler(kKeyboardIrq, nullptr);
  gKeyboard = nullptr;
  return decoder_.Flags();
}

bool Ps2Keyboard::TakeBreak() {
  const std::uint32_t flags = DisableInterruptsSaving();
  const bool pending = break_;
  break_ = false;
  RestoreInterrupts(flags);
  return pending;
}

void Ps2Keyboard::Send(std::uint8_t byte) {
  for (int polls = 0; polls < kMostPolls && (ReadPort8(kStatusPort) & kInputFull) != 0; ++polls) {
  }
  WritePort8(kDataPort, byte);
}

void Ps2Keyboard::UpdateLights() {
  if (lightsCommandSent_ || decoder_.Lights() == lightsShown_) return;
  lightsCommandSent_ = true;
  Send(kSetLights);
}

void Ps2Keyboard::TakeByte() {
  const std::uint8_t status = ReadPort8(kStatusPort);
  if ((status & kOutputFull) == 0) return;
  const std::uint8_t byte = ReadPort8(kDataPort);
  if ((status & kFromMouse) != 0) return;
  // Step 1: the keyboard's answers to the lights' command.
  if (byte == kAcknowledge || byte == kResend) {
    if (byte == kAcknowledge && lightsCommandSent_) {
      lightsCommandSent_ = false;
      lightsShown_ = decoder_.Lights();
      Send(lightsShown_);
    }
    return;
  }
  // Step 2: the key.
  const KeyEvent event = decoder_.Take(byte);
  switch (event.kind) {
    case KeyEventKind::Key:
      keys_.Put(event);
      break;
    case KeyEventKind::Break:
      break_ = true;
      break;
    case KeyEventKind::Restart:
      WritePort8(kStatusPort, kPulseReset);
      break;
    case KeyEventKind::None:
      UpdateLights();
      break;
  }
}

}  // namespace torvanix::bare
