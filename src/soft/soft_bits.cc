// The operations that never round: the constants the unit loads, the two sign operations,
// the comparisons and FXAM.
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

// Returns a constant as the rounding control rounds it: nearest is the correctly rounded
// value, which lies above the exact one when nearestIsAbove; towards it the next value the
// other way, away from it the same.
ExtendedBits DirectedConstant(ExtendedBits nearest, bool nearestIsAbove, Environment& env) {
  const Rounding rounding = env.RoundingMode();
  if (rounding == Rounding::Nearest) return nearest;
  const bool downwards = rounding != Rounding::Up;  // every constant is positive
  if (downwards == nearestIsAbove) nearest.significand += downwards ? ~std::uint64_t{0} : 1;
  return nearest;
}

}  // namespace

// The five constants the rounding control rounds (FLD1 and FLDZ are exact). Whether each
// nearest value lies above the constant: pi = C90FDAA22168C234 C4C6..., log2 e =
// B8AA3B295C17F0BB BE87..., log2 10 = D49A784BCD1B8AFE 492B..., log10 2 = 9A209A84FBCFF798
// 8F89..., ln 2 = B17217F7D1CF79AB C9E3... (x87model's constants check computes them).
ExtendedBits LoadPi(Environment& env) {
  return DirectedConstant(kPi64, true, env);
}
ExtendedBits LoadLog2e(Environment& env) {
  return DirectedConstant(kLog2e64, true, env);
}
ExtendedBits LoadLog2Ten(Environment& env) {
  return DirectedConstant(kLog2Ten64, false, env);
}
ExtendedBits LoadLog10Two(Environment& env) {
  return DirectedConstant(kLog10Two64, true, env);
}
ExtendedBits LoadLnTwo(Environment& env) {
  return DirectedConstant(kLnTwo64, true, env);
}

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

Order CompareSlowly(ExtendedBits a, ExtendedBits b) {
  Environment ignored;
  return Compare(a, b, false, ignored);
}

Order Compare(ExtendedBits a, ExtendedBits b, bool quiet, Environment& env) {
  const Operand left = Unpack(a);
  const Operand right = Unpack(b);
  if (IsNaNOrUnsupported(left.kind) || IsNaNOrUnsupported(right.kind)) {
    const bool quietNaNs = !IsSignalling(a, left.kind) && !IsSignalling(b, right.kind) &&
                           left.kind != ExtendedClass::Unsupported &&
                           right.kind != ExtendedClass::Unsupported;
    if (!quiet || !quietNaNs) env.Raise(StatusWord::kInvalid);
    return Order::Unordered;
  }
  if (IsDenormalClass(left.kind) || IsDenormalClass(right.kind)) env.Raise(StatusWord::kDenormal);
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

std::uint16_t Examine(ExtendedBits x) {
  const std::uint16_t sign =
      (x.signExponent & ExtendedFormat::kSignBit) != 0 ? StatusWord::kCondition1 : 0;
  constexpr std::uint16_t kC0 = StatusWord::kCondition0, kC2 = StatusWord::kCondition2;
  constexpr std::uint16_t kC3 = StatusWord::kCondition3;
  switch (Classify(x)) {
    case ExtendedClass::Unsupported:
      return sign;
    case ExtendedClass::NaN:
      return sign | kC0;
    case ExtendedClass::Normal:
      return sign | kC2;
    case ExtendedClass::Infinity:
      return sign | kC2 | kC0;
    case ExtendedClass::Zero:
      return sign | kC3;
    case ExtendedClass::Denormal:
    case ExtendedClass::PseudoDenormal:
      break;
  }
  return sign | kC3 | kC2;
}

}  // namespace torvanix::soft
