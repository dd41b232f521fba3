// What a unit gives the operations' sequences: the x87 instructions they use, on the unit's
// own form of an Extended value. The sequences in float_*.h are written once against this
// concept; X87Unit (x87/x87_unit.h) runs them on the hardware, SoftwareUnit
// (soft/software_unit.h) in integer arithmetic. Each member means what the x87 instruction
// of that name does in the reset state (64-bit precision, nearest even, every exception
// masked).
#pragma once

#include <concepts>

#include "base/ieee.h"
#include "base/types.h"

namespace torvanix {

template <typename U>
concept ExtendedUnit = requires(typename U::Value x, typename U::Value y, const Single& single,
                                const Double& dbl, Single& singleOut, Double& doubleOut,
                                bool& incomplete) {
  // FNINIT: the starting state; it must come first in every operation.
  U::Reset();
  // FLD m32 / m64, exact; FSTP m32 / m64, rounded to the destination's type.
  { U::Load(single) } -> std::same_as<typename U::Value>;
  { U::Load(dbl) } -> std::same_as<typename U::Value>;
  U::Store(x, singleOut);
  U::Store(x, doubleOut);
  // FLDPI, FLDL2E, FLD1, FLDZ.
  { U::LoadPi() } -> std::same_as<typename U::Value>;
  { U::LoadLog2e() } -> std::same_as<typename U::Value>;
  { U::LoadOne() } -> std::same_as<typename U::Value>;
  { U::LoadZero() } -> std::same_as<typename U::Value>;
  // The four steps on two values and with a Single or Double operand from memory.
  { U::Add(x, y) } -> std::same_as<typename U::Value>;
  { U::Subtract(x, y) } -> std::same_as<typename U::Value>;
  { U::Multiply(x, y) } -> std::same_as<typename U::Value>;
  { U::Divide(x, y) } -> std::same_as<typename U::Value>;
  { U::Add(x, single) } -> std::same_as<typename U::Value>;
  { U::Subtract(x, dbl) } -> std::same_as<typename U::Value>;
  { U::Multiply(x, single) } -> std::same_as<typename U::Value>;
  { U::Divide(x, dbl) } -> std::same_as<typename U::Value>;
  // x * x, FSQRT, FCHS, FABS, FRNDINT, F2XM1, FSCALE, and one FPREM step with its C2.
  { U::Square(x) } -> std::same_as<typename U::Value>;
  { U::SquareRoot(x) } -> std::same_as<typename U::Value>;
  { U::ChangeSign(x) } -> std::same_as<typename U::Value>;
  { U::Absolute(x) } -> std::same_as<typename U::Value>;
  { U::RoundToInteger(x) } -> std::same_as<typename U::Value>;
  { U::TwoToXMinusOne(x) } -> std::same_as<typename U::Value>;
  { U::Scale(x, y) } -> std::same_as<typename U::Value>;
  { U::PartialRemainder(x, y, incomplete) } -> std::same_as<typename U::Value>;
  // FPTAN's pair (x = 1, y = tan t), FPATAN of y over x, FYL2X of y and x.
  { U::PartialTangent(x) } -> std::same_as<TangentPair<typename U::Value>>;
  { U::PartialArctangent(y, x) } -> std::same_as<typename U::Value>;
  { U::YLog2X(y, x) } -> std::same_as<typename U::Value>;
  // FCOMI: above and equal, both false when either side is a NaN.
  { U::IsAbove(x, y) } -> std::same_as<bool>;
  { U::IsEqual(x, y) } -> std::same_as<bool>;
};

}  // namespace torvanix
