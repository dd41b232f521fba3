// The x87 as a unit of the operations' sequences: each member is one of x87.h's wrappers,
// forced inline, so that an operation on this unit is the instruction sequence itself.
#pragma once

#include "base/ieee.h"
#include "base/types.h"
#include "x87/x87.h"

namespace torvanix {

struct X87Unit {
  using Value = x87::Extended;

  [[gnu::always_inline]] static void Reset() { x87::Reset(); }
  [[gnu::always_inline]] static Value Load(const Single& x) { return x87::Load(x); }
  [[gnu::always_inline]] static Value Load(const Double& x) { return x87::Load(x); }
  // An explicit FSTP straight into the destination: no conversion of the compiler's decides
  // whether and where the value is rounded, which on a 32-bit x87 target it need not do.
  [[gnu::always_inline]] static void Store(Value x, Single& out) { x87::Store(x, out); }
  [[gnu::always_inline]] static void Store(Value x, Double& out) { x87::Store(x, out); }

  [[gnu::always_inline]] static Value LoadPi() { return x87::LoadPi(); }
  [[gnu::always_inline]] static Value LoadLog2e() { return x87::LoadLog2e(); }
  [[gnu::always_inline]] static Value LoadOne() { return x87::LoadOne(); }
  [[gnu::always_inline]] static Value LoadZero() { return x87::LoadZero(); }

  [[gnu::always_inline]] static Value Add(Value a, Value b) { return x87::Add(a, b); }
  [[gnu::always_inline]] static Value Subtract(Value a, Value b) { return x87::Subtract(a, b); }
  [[gnu::always_inline]] static Value Multiply(Value a, Value b) { return x87::Multiply(a, b); }
  [[gnu::always_inline]] static Value Divide(Value a, Value b) { return x87::Divide(a, b); }

  // The memory forms: the instruction converts b exactly as it reads it.
  [[gnu::always_inline]] static Value Add(Value a, const Single& b) { return x87::Add(a, b); }
  [[gnu::always_inline]] static Value Add(Value a, const Double& b) { return x87::Add(a, b); }
  [[gnu::always_inline]] static Value Subtract(Value a, const Single& b) {
    return x87::Subtract(a, b);
  }
  [[gnu::always_inline]] static Value Subtract(Value a, const Double& b) {
    return x87::Subtract(a, b);
  }
  [[gnu::always_inline]] static Value Multiply(Value a, const Single& b) {
    return x87::Multiply(a, b);
  }
  [[gnu::always_inline]] static Value Multiply(Value a, const Double& b) {
    return x87::Multiply(a, b);
  }
  [[gnu::always_inline]] static Value Divide(Value a, const Single& b) { return x87::Divide(a, b); }
  [[gnu::always_inline]] static Value Divide(Value a, const Double& b) { return x87::Divide(a, b); }

  [[gnu::always_inline]] static Value Square(Value x) { return x87::Square(x); }
  [[gnu::always_inline]] static Value SquareRoot(Value x) { return x87::SquareRoot(x); }
  [[gnu::always_inline]] static Value ChangeSign(Value x) { return x87::ChangeSign(x); }
  [[gnu::always_inline]] static Value Absolute(Value x) { return x87::Absolute(x); }
  [[gnu::always_inline]] static Value RoundToInteger(Value x) { return x87::RoundToInteger(x); }
  [[gnu::always_inline]] static Value TwoToXMinusOne(Value x) { return x87::TwoToXMinusOne(x); }
  [[gnu::always_inline]] static Value Scale(Value x, Value n) { return x87::Scale(x, n); }
  [[gnu::always_inline]] static Value PartialRemainder(Value a, Value divisor, bool& incomplete) {
    return x87::PartialRemainder(a, divisor, incomplete);
  }

  [[gnu::always_inline]] static TangentPair<Value> PartialTangent(Value t) {
    return x87::PartialTangent(t);
  }
  [[gnu::always_inline]] static Value PartialArctangent(Value y, Value x) {
    return x87::PartialArctangent(y, x);
  }
  [[gnu::always_inline]] static Value YLog2X(Value y, Value x) { return x87::YLog2X(y, x); }

  [[gnu::always_inline]] static bool IsAbove(Value a, Value b) { return x87::IsAbove(a, b); }
  [[gnu::always_inline]] static bool IsEqual(Value a, Value b) { return x87::IsEqual(a, b); }
};

}  // namespace torvanix
