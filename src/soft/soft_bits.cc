// The operations that never round: the constants the unit loads, the two sign operations
// and the comparison.
#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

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

// The constants after a reset (rounding to nearest), each the correctly rounded 80-bit value.
ExtendedBits LoadPi() {
  return kPi64;
}
ExtendedBits LoadLog2e() {
  return kLog2e64;
}
ExtendedBits LoadOne() {
  return kExtendedOne;
}
ExtendedBits LoadZero() {
  return Zero(false);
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
