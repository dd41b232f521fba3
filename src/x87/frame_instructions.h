// The machine's x87 running one instruction on a whole frame: FRSTOR loads the frame's
// control word, status word, tags and registers, the instruction runs, and FNSAVE stores the
// state it leaves (and resets the unit, as FNINIT would). The memory operand and the image
// are locals of each function, addressed through the stack pointer: Valgrind stops the whole
// process, not just the instruction, when it cannot decode an instruction whose operand is
// addressed relative to the instruction pointer.
#pragma once

#include <cpuid.h>

#include <cstdint>
#include <cstring>

#include "base/x87_frame.h"

namespace torvanix::x87 {

// The 108-byte image of FNSAVE and FRSTOR in 32-bit protected mode, as both 32-bit and 64-bit
// code store it: the environment, then the eight registers in stack order.
struct SaveArea {
  std::uint16_t control;
  std::uint16_t reserved0;
  std::uint16_t status;
  std::uint16_t reserved1;
  std::uint16_t tags;
  std::uint16_t reserved2;
  std::uint32_t pointers[4];  // instruction and operand pointers, which nothing reads
  std::uint8_t registers[8][10];
};
static_assert(sizeof(SaveArea) == 108);

// Returns the image FRSTOR loads for frame.
inline SaveArea AreaOf(const X87Frame& frame) {
  SaveArea area{};
  area.control = frame.control;
  area.status = frame.status;
  area.tags = frame.tags;
  for (int i = 0; i < 8; ++i) {
    std::memcpy(area.registers[i], &frame.stack[i].significand, 8);
    std::memcpy(area.registers[i] + 8, &frame.stack[i].signExponent, 2);
  }
  return area;
}

// Copies what FNSAVE stored back into frame.
inline void CopyBack(const SaveArea& area, X87Frame& frame) {
  frame.control = area.control;
  frame.status = area.status;
  frame.tags = area.tags;
  for (int i = 0; i < 8; ++i) {
    std::memcpy(&frame.stack[i].significand, area.registers[i], 8);
    std::memcpy(&frame.stack[i].signExponent, area.registers[i] + 8, 2);
  }
}

// Returns true when the processor has FISTTP (SSE3: CPUID leaf 1, ECX bit 0). Where there is
// no CPUID (a 386, an early 486), __get_cpuid finds it so by the ID flag and says no.
inline bool HasStoreTruncated() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_SSE3) != 0;
}
// Returns true when the processor has FCOMI and FUCOMI: CPUID leaf 1 names an x87 (EDX bit 0)
// and CMOV (EDX bit 15), which came together with the P6.
inline bool HasCompareFlags() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (edx & bit_CMOV) != 0 && (edx & 1) != 0;
}

// Defines Name(frame): the instruction text between FRSTOR and FNSAVE, its memory operand
// %[m] (80 bits, a narrower one in its low bytes). Every register and the flags may change.
#define TORVANIX_X87_FRAME_INSTRUCTION(Name, text)                                             \
  [[gnu::noinline]] inline void Name(X87Frame& frame) {                                        \
    SaveArea area = AreaOf(frame);                                                             \
    ExtendedBits memory = frame.memory;                                                        \
    asm volatile("frstor %[area]\n\t" text "\n\tfnsave %[area]"                                \
                 : [area] "+m"(area), [m] "+m"(memory)                                         \
                 :                                                                             \
                 : "memory", "cc", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", \
                   "st(7)");                                                                   \
    CopyBack(area, frame);                                                                     \
    frame.memory = memory;                                                                     \
  }

// The register forms keep ST(0) as the destination (st(0) op st(1)), whose AT&T spelling
// means the same in every assembler.
TORVANIX_X87_FRAME_INSTRUCTION(RunAdd, "fadd %%st(1), %%st")
TORVANIX_X87_FRAME_INSTRUCTION(RunSubtract, "fsub %%st(1), %%st")
TORVANIX_X87_FRAME_INSTRUCTION(RunMultiply, "fmul %%st(1), %%st")
TORVANIX_X87_FRAME_INSTRUCTION(RunDivide, "fdiv %%st(1), %%st")
// FDIV and then FWAIT, at which an unmasked exception the division raised traps.
TORVANIX_X87_FRAME_INSTRUCTION(RunDivideAndWait, "fdiv %%st(1), %%st\n\tfwait")
TORVANIX_X87_FRAME_INSTRUCTION(RunScale, "fscale")
TORVANIX_X87_FRAME_INSTRUCTION(RunPartialRemainder, "fprem")
TORVANIX_X87_FRAME_INSTRUCTION(RunPartialRemainderNearest, "fprem1")
TORVANIX_X87_FRAME_INSTRUCTION(RunSquareRoot, "fsqrt")
TORVANIX_X87_FRAME_INSTRUCTION(RunChangeSign, "fchs")
TORVANIX_X87_FRAME_INSTRUCTION(RunAbsolute, "fabs")
TORVANIX_X87_FRAME_INSTRUCTION(RunRoundToInteger, "frndint")
TORVANIX_X87_FRAME_INSTRUCTION(RunTwoToXMinusOne, "f2xm1")
TORVANIX_X87_FRAME_INSTRUCTION(RunSine, "fsin")
TORVANIX_X87_FRAME_INSTRUCTION(RunCosine, "fcos")
TORVANIX_X87_FRAME_INSTRUCTION(RunPartialArctangent, "fpatan")
TORVANIX_X87_FRAME_INSTRUCTION(RunYLog2X, "fyl2x")
TORVANIX_X87_FRAME_INSTRUCTION(RunYLog2XPlusOne, "fyl2xp1")
TORVANIX_X87_FRAME_INSTRUCTION(RunPartialTangent, "fptan")
TORVANIX_X87_FRAME_INSTRUCTION(RunSineCosine, "fsincos")
TORVANIX_X87_FRAME_INSTRUCTION(RunExtract, "fxtract")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadSingle, "flds %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadDouble, "fldl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadInteger16, "filds %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadInteger32, "fildl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadInteger64, "fildll %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadPackedDecimal, "fbld %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadOne, "fld1")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadZero, "fldz")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadPi, "fldpi")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadLog2e, "fldl2e")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadLog2Ten, "fldl2t")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadLog10Two, "fldlg2")
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadLnTwo, "fldln2")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreSingle, "fstps %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreDouble, "fstpl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreInteger16, "fists %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreInteger32, "fistl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreInteger16Pop, "fistps %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreInteger32Pop, "fistpl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreInteger64Pop, "fistpll %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreTruncated16, "fisttps %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreTruncated32, "fisttpl %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStoreTruncated64, "fisttpll %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunStorePackedDecimal, "fbstp %[m]")
TORVANIX_X87_FRAME_INSTRUCTION(RunCompare, "fcom %%st(1)")
TORVANIX_X87_FRAME_INSTRUCTION(RunComparePop, "fcomp %%st(1)")
TORVANIX_X87_FRAME_INSTRUCTION(RunComparePopTwice, "fcompp")
TORVANIX_X87_FRAME_INSTRUCTION(RunCompareQuiet, "fucom %%st(1)")
TORVANIX_X87_FRAME_INSTRUCTION(RunTest, "ftst")
TORVANIX_X87_FRAME_INSTRUCTION(RunExamine, "fxam")
TORVANIX_X87_FRAME_INSTRUCTION(RunExchange, "fxch %%st(1)")
TORVANIX_X87_FRAME_INSTRUCTION(RunFree, "ffree %%st(1)")
// FLDCW of the memory operand's word, then FNSTCW of the control word back into it.
TORVANIX_X87_FRAME_INSTRUCTION(RunLoadControlWord, "fldcw %[m]\n\tfnstcw %[m]")

#undef TORVANIX_X87_FRAME_INSTRUCTION

// FNSTENV: the tag word as the environment reports it, into the memory operand.
[[gnu::noinline]] inline void RunStoreTagWord(X87Frame& frame) {
  SaveArea area = AreaOf(frame);
  std::uint16_t environment[14] = {};  // 28 bytes: control, status, tags, pointers
  asm volatile("frstor %[area]\n\tfnstenv %[environment]\n\tfnsave %[area]"
               : [area] "+m"(area), [environment] "=m"(environment)
               :
               : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)");
  CopyBack(area, frame);
  frame.memory = {environment[4], 0};
}

// FCOMI and FUCOMI of ST(0) with ST(1): their EFLAGS.
#define TORVANIX_X87_FLAGS_INSTRUCTION(Name, text)                                                 \
  [[gnu::noinline]] inline void Name(X87Frame& frame) {                                            \
    SaveArea area = AreaOf(frame);                                                                 \
    bool carry, zero, parity;                                                                      \
    asm volatile("frstor %[area]\n\t" text "\n\tfnsave %[area]"                                    \
                 : [area] "+m"(area), "=@ccc"(carry), "=@ccz"(zero), "=@ccp"(parity)               \
                 :                                                                                 \
                 : "memory", "st", "st(1)", "st(2)", "st(3)", "st(4)", "st(5)", "st(6)", "st(7)"); \
    CopyBack(area, frame);                                                                         \
    frame.eflags = {carry, parity, zero};                                                          \
  }

TORVANIX_X87_FLAGS_INSTRUCTION(RunCompareFlags, "fcomi %%st(1), %%st")
TORVANIX_X87_FLAGS_INSTRUCTION(RunCompareQuietFlags, "fucomi %%st(1), %%st")

#undef TORVANIX_X87_FLAGS_INSTRUCTION

}  // namespace torvanix::x87
