// The operations that never round: the constants the unit loads, the two sign operations
// and the comparison.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// The constants after a reset (rounding to nearest), each the correctly rounded 80-bit value:
//   Pi64     4000 C90FDAA22168C235  3.14159265358979323851, 5.0E-20 above pi
//   Log2e64  3FFF B8AA3B295C17F0BC  1.4426950408889634074
constexpr ExtendedBits kPi = {0xC90FDAA22168C235, 0x4000};
constexpr ExtendedBits kLog2e = {0xB8AA3B295C17F0BC, 0x3FFF};
constexpr ExtendedBits kOne = {0x8000000000000000, 0x3FFF};   // 1.0: exponent 0, integer bit
constexpr ExtendedBits kZero = {0x0000000000000000, 0x0000};  // +0

// Returns how two non-zero magnitudes order: infinities above every finite value, finite
// ones by normalized exponent, then significand.
Order CompareMagnitudes(const Operand& a, const Operand& b) {
  const bool aInfinite = a.kind == ExtendedClass::Infinity;
  const bool bInfinite = b.kind == ExtendedClass::Infinity;
  if (aInfinite || bInfinite) {
    if (aInfinite == bInfinite) return Order::Equal;
    return aInfinite ? Order::Above : Order::Below;
  }
  if (a.value.exponent != b.value.exponent) {
    return a.value.exponent > b.value.exponent ? Order::Above : Order::Below;
  }
  if (a.value.significand == b.value.significand) return Order::Equal;
  return a.value.significand > b.value.significand ? Order::Above : Order::Below;
}

constexpr Order Reversed(Order order) {
  if (order == Order::Above) return Order::Below;
  if (order == Order::Below) return Order::Above;
  return order;
}

}  // namespace

ExtendedBits LoadPi() {
  return kPi;
}
ExtendedBits LoadLog2e() {
  return kLog2e;
}
ExtendedBits LoadOne() {
  return kOne;
}
ExtendedBits LoadZero() {
  return kZero;
}

// The sign operations touch no other bit, so NaNs stay signalling and unsupported
// encodings pass unchanged, as on the x87.
ExtendedBits ChangeSign(ExtendedBits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent ^ ExtendedFormat::kSignBit)};
}
ExtendedBits Absolute(ExtendedBits x) {
  return {x.significand, static_cast<std::uint16_t>(x.signExponent & ~ExtendedFormat::kSignBit)};
}

// Zeros of either sign are equal; a NaN or an unsupported encoding on either side leaves
// the pair unordered.
Order Compare(ExtendedBits a, ExtendedBits b) {
  const Operand left = Unpack(a);
  const Operand right = Unpack(b);
  if (IsNaNOrUnsupported(left.kind) || IsNaNOrUnsupported(right.kind)) return Order::Unordered;
  const bool leftZero = left.kind == ExtendedClass::Zero;
  const bool rightZero = right.kind == ExtendedClass::Zero;
  if (leftZero && rightZero) return Order::Equal;
  if (leftZero) return right.value.negative ? Order::Above : Order::Below;
  if (rightZero) return left.value.negative ? Order::Below : Order::Above;
  if (left.value.negative != right.value.negative) {
    return left.value.negative ? Order::Below : Order::Above;
  }
  const Order magnitudes = CompareMagnitudes(left, right);
  return left.value.negative ? Reversed(magnitudes) : magnitudes;
}

}  // namespace torvanix::soft
