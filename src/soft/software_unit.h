// The software unit as a unit of the operations' sequences: each member is the instruction
// of the same name in torvanix::soft, on 80-bit patterns, in integer arithmetic only.
#pragma once

#include <atomic>
#include <cstring>
#include <type_traits>

#include "base/ieee.h"
#include "base/types.h"
#include "soft/soft_extended.h"

namespace torvanix {

struct SoftwareUnit {
  using Value = ExtendedBits;

  // The software unit keeps no state between instructions: each computes in the reset
  // state's mode, so there is nothing to reset. Like the x87's reset it stands as a barrier
  // to the compiler, so that each operation in a loop reads its operands afresh and no call
  // of one is merged with the next, whatever the optimiser can see of the instructions.
  static void Reset() { std::atomic_signal_fence(std::memory_order_seq_cst); }
  static Value Load(const Single& x) { return soft::LoadSingle(SingleBits(x)); }
  static Value Load(const Double& x) { return soft::LoadDouble(DoubleBits(x)); }
  // The pattern goes into the destination as bytes, never through a floating-point register.
  static void Store(Value x, Single& out) {
    const std::uint32_t bits = soft::StoreSingle(x);
    std::memcpy(&out, &bits, sizeof bits);
  }
  static void Store(Value x, Double& out) {
    const std::uint64_t bits = soft::StoreDouble(x);
    std::memcpy(&out, &bits, sizeof bits);
  }

  static Value LoadPi() { return soft::LoadPi(); }
  static Value LoadLog2e() { return soft::LoadLog2e(); }
  static Value LoadOne() { return soft::LoadOne(); }
  static Value LoadZero() { return soft::LoadZero(); }

  static Value Add(Value a, Value b) { return soft::Add(a, b); }
  static Value Subtract(Value a, Value b) { return soft::Subtract(a, b); }
  static Value Multiply(Value a, Value b) { return soft::Multiply(a, b); }
  static Value Divide(Value a, Value b) { return soft::Divide(a, b); }

  // The memory forms: the operand as the instruction reads it (MemoryOperand), then the step.
  static Value Add(Value a, const Single& b) { return soft::Add(a, MemoryOperand(b)); }
  static Value Add(Value a, const Double& b) { return soft::Add(a, MemoryOperand(b)); }
  static Value Subtract(Value a, const Single& b) { return soft::Subtract(a, MemoryOperand(b)); }
  static Value Subtract(Value a, const Double& b) { return soft::Subtract(a, MemoryOperand(b)); }
  static Value Multiply(Value a, const Single& b) { return soft::Multiply(a, MemoryOperand(b)); }
  static Value Multiply(Value a, const Double& b) { return soft::Multiply(a, MemoryOperand(b)); }
  static Value Divide(Value a, const Single& b) { return soft::Divide(a, MemoryOperand(b)); }
  static Value Divide(Value a, const Double& b) { return soft::Divide(a, MemoryOperand(b)); }

  static Value Square(Value x) { return soft::Multiply(x, x); }
  static Value SquareRoot(Value x) { return soft::SquareRoot(x); }
  static Value ChangeSign(Value x) { return soft::ChangeSign(x); }
  static Value Absolute(Value x) { return soft::Absolute(x); }
  static Value RoundToInteger(Value x) { return soft::RoundToInteger(x); }
  static Value TwoToXMinusOne(Value x) { return soft::TwoToXMinusOne(x); }
  static Value Scale(Value x, Value n) { return soft::Scale(x, n); }
  // FPREM repeated while a step reports the remainder incomplete, as the x87 wrapper loops.
  static Value PartialRemainder(Value a, Value divisor, bool& incomplete) {
    return soft::PartialRemainder(a, divisor, incomplete);
  }

  static TangentPair<Value> PartialTangent(Value t) { return soft::PartialTangent(t); }
  static Value PartialArctangent(Value y, Value x) { return soft::PartialArctangent(y, x); }
  static Value YLog2X(Value y, Value x) { return soft::YLog2X(y, x); }

  static bool IsAbove(Value a, Value b) { return soft::Compare(a, b) == soft::Order::Above; }
  static bool IsEqual(Value a, Value b) { return soft::Compare(a, b) == soft::Order::Equal; }

 private:
  // The operand of FADD m32 and the like, exactly as an 80-bit value. Unlike FLD, these do
  // not quiet a signalling NaN before they pick between two NaN operands by their raw
  // significands, so a signalling NaN keeps its quiet bit clear here, and a quiet NaN beside
  // it wins.
  template <typename T>
  static Value MemoryOperand(const T& x) {
    constexpr bool kSingle = sizeof(T) == sizeof(Single);
    using Format = std::conditional_t<kSingle, SingleFormat, DoubleFormat>;
    Value value = Load(x);
    typename Format::Bits bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool nan = (bits & ~Format::kSignBit) > Format::kPositiveInfinity;
    if (nan && (bits & Format::kQuietBit) == 0) value.significand &= ~ExtendedFormat::kQuietBit;
    return value;
  }
};

}  // namespace torvanix
