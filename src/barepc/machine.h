// The bare PC's own instructions, as functions of its assembly (asm/machine.asm,
// asm/interrupts.asm, asm/real_mode_image.asm): ports, the control register, interrupts, the
// processor's identification, the x87's presence, the guarded call and the real-mode call.
#pragma once

#include <cstdint>

extern "C" {

std::uint8_t ReadPort8(std::uint16_t port);
void WritePort8(std::uint16_t port, std::uint8_t value);
std::uint16_t ReadPort16(std::uint16_t port);
void WritePort16(std::uint16_t port, std::uint16_t value);

std::uint32_t ReadControlRegister0();
void WriteControlRegister0(std::uint32_t value);

// LIDT of the 6-byte limit and base at descriptor.
void LoadInterruptTable(const void* descriptor);
void EnableInterrupts();
void DisableInterrupts();
// Interrupts on, then HLT until one comes.
void WaitForInterrupt();
// Interrupts off and HLT, for good.
[[noreturn]] void StopProcessor();
// Returns EFLAGS, then turns interrupts off; RestoreInterrupts(flags) turns them back on where
// flags had them on.
std::uint32_t DisableInterruptsSaving();
void RestoreInterrupts(std::uint32_t flags);

// RDTSC: only where CPUID says the processor has a time-stamp counter.
std::uint64_t ReadTimeStampCounter();

// The base of the low area's 16-bit segments in the descriptor table.
void SetLowAreaBase(std::uint32_t linear);

// Returns 1 when the EFLAGS bits of mask can be changed (the AC flag on a 486 and later, the
// ID flag where there is CPUID), 0 otherwise; EFLAGS is left as found.
int FlagToggles(std::uint32_t mask);
// Runs CPUID for leaf and subleaf into EAX, EBX, ECX and EDX of registers and returns 1, or
// returns 0 where the ID flag shows there is no CPUID.
int ReadCpuid(std::uint32_t leaf, std::uint32_t subleaf, std::uint32_t registers[4]);
// FNINIT, then FNSTSW and FNSTCW; returns 1 when they read as an x87 just reset.
int FindX87(std::uint16_t* status, std::uint16_t* control);

// Runs body(context) and returns 0, unless EscapeGuardedCall(escape, end) leaves it early from
// an interrupt handler, when it returns end.
int GuardedCall(void (*body)(void*), void* context, std::uint32_t* escape);
[[noreturn]] void EscapeGuardedCall(const std::uint32_t* escape, int end);
// INT 16 (#MF): a unit in software delivering its pending exception.
void RaiseArithmeticTrap();

// Runs the call that the low area's block describes in real mode, and comes back.
void CallRealMode(std::uint32_t lowArea);

// The real-mode half, to be copied into the low area.
extern const unsigned char RealModeImage[];
extern const unsigned char RealModeImageEnd[];

// The interrupt table's entry points, for vectors 0 to 47.
extern const std::uint32_t InterruptStubs[48];
}

namespace torvanix::bare {

// Returns the object of type T at a linear address: with paging off, the physical one.
template <typename T>
T* AtLinear(std::uint32_t address) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(address));
}

// Returns the linear address of object.
template <typename T>
std::uint32_t LinearOf(const T* object) {
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object));
}

}  // namespace torvanix::bare
