// The bare PC's interrupts: the descriptor table of the processor's exceptions and the IRQs
// of the two PICs, moved to vectors 20h to 2Fh; the PIT's channel 0 as the clock's tick
// (18.2 a second, as the BIOS has it); and the one handler every vector reaches, which
// counts ticks, answers the PICs and hands the guard its traps and its watchdog.
#pragma once

#include <cstdint>
#include <string>

namespace torvanix::bare {

// The frame of one interrupt (asm/interrupts.asm): PUSHAD's registers, the vector, the error
// code (0 where the processor pushes none), then what the processor pushed.
struct InterruptFrame {
  std::uint32_t edi, esi, ebp, esp, ebx, edx, ecx, eax;
  std::uint32_t vector, errorCode;
  std::uint32_t eip, cs, eflags;
};

inline constexpr std::uint32_t kInvalidOpcode = 6;        // #UD
inline constexpr std::uint32_t kDeviceNotAvailable = 7;   // #NM: CR0.EM set, no x87
inline constexpr std::uint32_t kFloatingPointError = 16;  // #MF, with CR0.NE set
inline constexpr std::uint32_t kFirstIrqVector = 0x20;    // IRQ 0 to 7, then 8 to 15
inline constexpr std::uint32_t kTimerVector = kFirstIrqVector + 0;
inline constexpr std::uint32_t kMathIrqVector = kFirstIrqVector + 13;  // FERR#, CR0.NE clear

// The PIT's input clock, and its ticks a second: the 1193182 Hz over the 65536 counts of a
// full period.
inline constexpr std::uint32_t kTimerHertz = 1193182;
inline constexpr std::uint32_t kCountsPerTick = 65536;
inline constexpr std::uint32_t kTicksPerSecondTimes1000 = 18207;

// Sets up the descriptor table, the PICs (every IRQ masked but the timer's and the slave's)
// and the PIT, and enables interrupts. Returns the PIC masks found, which the BIOS runs with:
// the master's in the low byte, the slave's in the high byte.
std::uint16_t StartInterrupts();
// Returns the PIC masks of protected mode, master in the low byte.
std::uint16_t ProtectedMasks();
// Unmasks (or masks again) IRQ 13, through which FERR# reports an unmasked exception when
// CR0.NE is clear.
void UnmaskMathIrq(bool unmasked);
// Masks or unmasks irq (0 to 15) in protected mode.
void SetIrqMasked(std::uint32_t irq, bool masked);
// Sets what runs, with interrupts off, when irq comes: after the tick's own work for IRQ 0,
// instead of nothing for the others but IRQ 13, which is the guard's. Null sets nothing.
void SetIrqHandler(std::uint32_t irq, void (*handler)());

// Returns the ticks since StartInterrupts, in protected mode (real-mode calls do not count).
std::uint32_t TimerTicks();
// Returns the PIT's counts (kTimerHertz a second) since StartInterrupts: the ticks and how far
// the counter has come into the present one, read together; no reading is below an earlier one.
std::uint64_t TimerCounts();

// Returns what a report says of an exception: "exception 13 (#GP) at 0010A2F4, error code 0000".
std::string ExceptionText(const InterruptFrame& frame);

// Sets what happens to an exception nothing else takes: handler gets the exception's text and
// should not return (the processor stops if it does).
void SetUnexpectedExceptionHandler(void (*handler)(const std::string& text));

}  // namespace torvanix::bare

// The handler every vector reaches (asm/interrupts.asm).
extern "C" void HandleInterrupt(torvanix::bare::InterruptFrame* frame);
