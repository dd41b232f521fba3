// The program's terminal on a PC with no operating system: the VGA's text screen, the PS/2
// keyboard, the speaker and the real-time clock, opened together and given back together, so
// that whatever started the program (a boot, or a DOS prompt) finds them as it left them.
#pragma once

#include <cstdint>

#include "barepc/pc_clocks.h"
#include "barepc/pc_speaker.h"
#include "barepc/ps2_keyboard.h"
#include "barepc/vga_screen.h"
#include "screen/terminal.h"

namespace torvanix::bare {

// The devices behind the terminal.
struct PcConsole {
  PcConsole(volatile std::uint16_t* cells, int width, std::uint16_t crtIndex)
      : screen(cells, width, crtIndex) {}

  // Starts them: the cursor read, the keyboard taken from the BIOS at its shift flags, the
  // speaker's port and the real-time clock read; then the timer's interrupt plays the tones
  // and finds the clock's hundredths.
  void Open(std::uint8_t biosShiftFlags);
  // Gives back what they changed: the cursor's normal shape, the speaker's bits, the keyboard
  // to the BIOS. Returns the shift flags for the BIOS.
  std::uint8_t Close();

  VgaScreen screen;
  Ps2Keyboard keyboard;
  PcSpeaker speaker;
  PcTimeOfDay timeOfDay;
};

class PcTerminal final : public Terminal {
 public:
  // The terminal on console; Exit calls exit, which must not return.
  PcTerminal(PcConsole& console, [[noreturn]] void (*exit)(int status))
      : console_(console), exit_(exit) {}

  void Show(const Screen& screen) override { console_.screen.Show(screen); }
  String ReadKey() override;
  // Halts the processor until an interrupt brings a key or a break.
  void WaitForKey() override;
  bool TakeBreak() override { return console_.keyboard.TakeBreak(); }
  void Beep() override { console_.speaker.Beep(); }
  void SignalError() override;
  [[noreturn]] void Exit(int status) override;

 private:
  PcConsole& console_;
  void (*exit_)(int status);
};

}  // namespace torvanix::bare
