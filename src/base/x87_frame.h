// The x87's whole state as one instruction finds it and leaves it, and what the instruction
// touches outside the unit: its memory operand and EFLAGS. Both units run an instruction on a
// frame (the machine's x87 through FRSTOR and FNSAVE), so that a probe sees its results, its
// status word and its register stack alike on either.
#pragma once

#include <array>
#include <cstdint>

#include "base/ieee.h"
#include "base/x87_words.h"

namespace torvanix {

// The tag word's two bits per physical register: valid, zero, special (NaN, infinity,
// denormal or unsupported) and empty.
struct TagWord {
  static constexpr std::uint16_t kValid = 0;
  static constexpr std::uint16_t kZero = 1;
  static constexpr std::uint16_t kSpecial = 2;
  static constexpr std::uint16_t kEmpty = 3;
  static constexpr std::uint16_t kAllEmpty = 0xFFFF;  // FNINIT's
};

struct X87Frame {
  std::uint16_t control = ControlWord::kReset;
  std::uint16_t status = 0;                 // TOP in bits 11 to 13
  std::uint16_t tags = TagWord::kAllEmpty;  // physical register n in bits 2n and 2n + 1
  std::array<ExtendedBits, 8> stack{};      // ST(0) to ST(7), in stack order as FNSAVE stores them
  // The memory operand, read or written: up to 80 bits, a narrower one in the low bits of the
  // significand.
  ExtendedBits memory{};
  ComparisonFlags eflags;  // as FCOMI and FUCOMI leave them

  // Returns the physical register that holds ST(i).
  constexpr int PhysicalOf(int i) const {
    return (((status & StatusWord::kTopField) >> StatusWord::kTopShift) + i) & 7;
  }
  // Returns the tag of ST(i).
  constexpr std::uint16_t TagOf(int i) const { return (tags >> (2 * PhysicalOf(i))) & 3; }
  constexpr bool IsEmpty(int i) const { return TagOf(i) == TagWord::kEmpty; }
  // Sets the tag of ST(i).
  constexpr void SetTag(int i, std::uint16_t tag) {
    const int shift = 2 * PhysicalOf(i);
    tags = static_cast<std::uint16_t>((tags & ~(3 << shift)) | (tag << shift));
  }
  // Moves TOP by step registers (-1 for a push, 1 for a pop), the stack's values with it.
  constexpr void MoveTop(int step) {
    const int top = (PhysicalOf(0) + step) & 7;
    status = static_cast<std::uint16_t>((status & ~StatusWord::kTopField) |
                                        (top << StatusWord::kTopShift));
    std::array<ExtendedBits, 8> moved{};
    for (int i = 0; i < 8; ++i) moved[i] = stack[(i + step) & 7];
    stack = moved;
  }
};

// Returns the tag FNSTENV reports for a register that holds x.
constexpr std::uint16_t TagFor(ExtendedBits x) {
  const int biased = x.signExponent & ExtendedFormat::kExponentMask;
  const bool integerBit = (x.significand & ExtendedFormat::kIntegerBit) != 0;
  if (biased == 0) return x.significand == 0 ? TagWord::kZero : TagWord::kSpecial;
  if (biased == ExtendedFormat::kExponentAllOnes || !integerBit) return TagWord::kSpecial;
  return TagWord::kValid;
}

// Returns a frame under control with values on the stack, values[0] as ST(0), and every
// other register empty.
template <std::size_t kCount>
constexpr X87Frame FrameWith(std::uint16_t control, const std::array<ExtendedBits, kCount>& values,
                             std::size_t count) {
  static_assert(kCount <= 8);
  X87Frame frame;
  frame.control = control;
  frame.MoveTop(-static_cast<int>(count));
  for (std::size_t i = 0; i < count; ++i) {
    frame.stack[i] = values[i];
    frame.SetTag(static_cast<int>(i), TagFor(values[i]));
  }
  return frame;
}

}  // namespace torvanix
