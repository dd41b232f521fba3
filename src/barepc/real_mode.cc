#include "barepc/real_mode.h"

#include <cassert>
#include <cstddef>
#include <cstring>

#include "barepc/interrupts.h"
#include "barepc/machine.h"

namespace torvanix::bare {

namespace {

// The half's header words, after its first jump (real_mode.asm: header).
enum HeaderIndex {
  kBlockOffset,
  kBufferOffset,
  kBufferSize,
  kAreaSize,
  kRealEntry,
  kFirstRoutine,  // the four routines, in RealRoutine's order
  kProbeAdd = kFirstRoutine + 4,
  kProbeOperand,
  kProbeImage,
};

}  // namespace

// The call block at the area's kBlockOffset, field for field as real_mode.asm lays it out.
struct RealMode::Block {
  std::uint32_t eax, ebx, ecx, edx, esi, edi, ebp;  // 0
  std::uint16_t ds, es;                             // 28
  std::uint16_t flags;                              // 32
  std::uint8_t kind;                                // 34: 0 an interrupt, 1 a routine
  std::uint8_t vector;                              // 35
  std::uint16_t routine;                            // 36
  std::uint8_t biosMasks[2];                        // 38
  std::uint8_t protectedMasks[2];                   // 40
  std::uint16_t realEntry[2];                       // 42: offset, segment
  std::uint16_t unused;                             // 46
  std::uint8_t protectedReturn[6];                  // 48: CallRealMode sets it
  std::uint16_t result;                             // 54
};

std::uint16_t RealMode::HeaderWord(int index) const {
  std::uint16_t word;
  std::memcpy(&word, AtLinear<const std::uint8_t>(lowArea_ + 2 + 2 * index), 2);
  return word;
}

RealMode::Block& RealMode::CallBlock() const {
  static_assert(offsetof(Block, ds) == 28 && offsetof(Block, kind) == 34);
  static_assert(offsetof(Block, biosMasks) == 38 && offsetof(Block, result) == 54);
  return *AtLinear<Block>(lowArea_ + HeaderWord(kBlockOffset));
}

void RealMode::Install(std::uint32_t lowArea, std::uint16_t biosMasks) {
  assert(lowArea % 16 == 0 && lowArea < 0x100000);
  lowArea_ = lowArea;
  const std::size_t size = static_cast<std::size_t>(RealModeImageEnd - RealModeImage);
  std::memcpy(AtLinear<void>(lowArea), RealModeImage, size);
  assert(size <= HeaderWord(kBlockOffset) && lowArea + HeaderWord(kAreaSize) <= 0xA0000);
  SetLowAreaBase(lowArea);
  Block& block = CallBlock();
  block.biosMasks[0] = static_cast<std::uint8_t>(biosMasks);
  block.biosMasks[1] = static_cast<std::uint8_t>(biosMasks >> 8);
  block.realEntry[0] = HeaderWord(kRealEntry);
  block.realEntry[1] = Segment();
}

void RealMode::Call(Block& block) {
  const std::uint16_t masks = ProtectedMasks();
  block.protectedMasks[0] = static_cast<std::uint8_t>(masks);
  block.protectedMasks[1] = static_cast<std::uint8_t>(masks >> 8);
  CallRealMode(lowArea_);
}

RealRegisters RealMode::CallInterrupt(std::uint8_t vector, const RealRegisters& registers) {
  Block& block = CallBlock();
  block.eax = registers.eax;
  block.ebx = registers.ebx;
  block.ecx = registers.ecx;
  block.edx = registers.edx;
  block.esi = registers.esi;
  block.edi = registers.edi;
  block.ebp = registers.ebp;
  block.ds = registers.ds != 0 ? registers.ds : Segment();
  block.es = registers.es != 0 ? registers.es : Segment();
  block.kind = 0;
  block.vector = vector;
  Call(block);
  return {block.eax, block.ebx, block.ecx, block.edx, block.esi,
          block.edi, block.ebp, block.ds,  block.es,  block.flags};
}

int RealMode::RunRoutine(RealRoutine routine) {
  Block& block = CallBlock();
  block.kind = 1;
  block.routine = HeaderWord(kFirstRoutine + static_cast<int>(routine));
  Call(block);
  return block.result;
}

std::uint8_t* RealMode::Buffer() const {
  return AtLinear<std::uint8_t>(lowArea_ + HeaderWord(kBufferOffset));
}
std::size_t RealMode::BufferSize() const {
  return HeaderWord(kBufferSize);
}
std::uint16_t RealMode::BufferOffset() const {
  return HeaderWord(kBufferOffset);
}
std::uint32_t RealMode::ProbeAddAddress() const {
  return lowArea_ + HeaderWord(kProbeAdd);
}
std::uint32_t RealMode::ProbeOperandAddress() const {
  return lowArea_ + HeaderWord(kProbeOperand);
}
const std::uint8_t* RealMode::ProbeImage() const {
  return AtLinear<const std::uint8_t>(lowArea_ + HeaderWord(kProbeImage));
}

}  // namespace torvanix::bare
