// Calls into real mode: the BIOS's interrupts (disk, keyboard, power) and the real-mode probes,
// through the real-mode half of the program (asm/real_mode.asm), which runs in a low area
// below 1 MiB that the program copies it to. The area's layout comes from the half's own
// header, so that the two halves can never disagree about it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace torvanix::bare {

// The registers of a real-mode call, in and out. A segment of 0 stands for the low area's.
struct RealRegisters {
  std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0, ebp = 0;
  std::uint16_t ds = 0, es = 0;
  std::uint16_t flags = 0;  // after the call

  bool Carry() const { return (flags & 1) != 0; }
  std::uint8_t AH() const { return static_cast<std::uint8_t>(eax >> 8); }
};

// The routines of the real-mode half, in the order of its header.
enum class RealRoutine { StoreEnvironment16, StoreEnvironment32, SaveState16, SaveState32 };

class RealMode {
 public:
  // Copies the real-mode half to lowArea (16-byte aligned, below 1 MiB, its buffer clear of a
  // 64 KiB boundary) and remembers the PIC masks the BIOS runs with (the master's in the low
  // byte). Protected mode gets its own masks back after each call (interrupts.h).
  void Install(std::uint32_t lowArea, std::uint16_t biosMasks);

  // Runs INT vector in real mode with registers, and returns them as the interrupt left them.
  RealRegisters CallInterrupt(std::uint8_t vector, const RealRegisters& registers);
  // Runs routine in real mode with interrupts off; returns 0, or the vector (6, 7) of the fault
  // that stopped it.
  int RunRoutine(RealRoutine routine);

  // The I/O buffer of the calls: its bytes, its size, its offset in the area's segment.
  std::uint8_t* Buffer() const;
  std::size_t BufferSize() const;
  std::uint16_t BufferOffset() const;
  // The area's real-mode segment.
  std::uint16_t Segment() const { return static_cast<std::uint16_t>(lowArea_ >> 4); }
  // The linear address of the probes' FADD, of its operand and of the image they store.
  std::uint32_t ProbeAddAddress() const;
  std::uint32_t ProbeOperandAddress() const;
  const std::uint8_t* ProbeImage() const;

 private:
  // The half's header word at index (real_mode.asm: header).
  std::uint16_t HeaderWord(int index) const;
  struct Block;
  Block& CallBlock() const;
  // Runs the block's call, protected mode's PIC masks given to it for the way back.
  void Call(Block& block);

  std::uint32_t lowArea_ = 0;
};

}  // namespace torvanix::bare
