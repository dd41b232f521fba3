// The software unit as a unit of the operations' sequences: each member is the instruction
// of the same name in torvanix::soft, on 80-bit patterns, in integer arithmetic only.
#pragma once

#include <atomic>
#include <cstring>

#include "base/ieee.h"
#include "base/types.h"
#include "fpu/extended_unit.h"
#include "fpu/soft_extended.h"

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

  // The memory forms: the operand loaded exactly, then the step.
  static Value Add(Value a, const Single& b) { return soft::Add(a, Load(b)); }
  static Value Add(Value a, const Double& b) { return soft::Add(a, Load(b)); }
  static Value Subtract(Value a, const Single& b) { return soft::Subtract(a, Load(b)); }
  static Value Subtract(Value a, const Double& b) { return soft::Subtract(a, Load(b)); }
  static Value Multiply(Value a, const Single& b) { return soft::Multiply(a, Load(b)); }
  static Value Multiply(Value a, const Double& b) { return soft::Multiply(a, Load(b)); }
  static Value Divide(Value a, const Single& b) { return soft::Divide(a, Load(b)); }
  static Value Divide(Value a, const Double& b) { return soft::Divide(a, Load(b)); }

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

  static soft::TangentPair PartialTangent(Value t) { return soft::PartialTangent(t); }
  static Value PartialArctangent(Value y, Value x) { return soft::PartialArctangent(y, x); }
  static Value YLog2X(Value y, Value x) { return soft::YLog2X(y, x); }

  static bool IsAbove(Value a, Value b) { return soft::Compare(a, b) == soft::Order::Above; }
  static bool IsEqual(Value a, Value b) { return soft::Compare(a, b) == soft::Order::Equal; }
};

static_assert(ExtendedUnit<SoftwareUnit>);

}  // namespace torvanix
