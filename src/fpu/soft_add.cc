// FADD and FSUB: the exact sum of two 80-bit values, rounded once to 64 bits.
#include "fpu/soft_extended.h"
#include "fpu/soft_special.h"

namespace torvanix::soft {
namespace {

// Returns the sum of two finite values, either possibly zero.
//
// Both significands sit one bit below the top (leading 1 at bit 126), so that a carry has
// room. The smaller operand's bits that fall off the bottom when it is aligned are jammed
// into bit 0: the sum keeps at least 61 bits below its 64th, so a non-zero rest that lies
// wholly below bit 0 changes no rounding decision as long as it is not read as zero.
ExtendedBits AddFinite(Unpacked a, Unpacked b) {
  // Step 1: zeros; exact cancellation and two zeros of opposite signs give +0.
  if (b.significand.IsZero()) {
    if (a.significand.IsZero()) return Zero(a.negative && b.negative);
    return RoundToExtended(a);
  }
  if (a.significand.IsZero()) return RoundToExtended(b);
  // Step 2: the larger magnitude first.
  if (a.exponent < b.exponent || (a.exponent == b.exponent && a.significand < b.significand)) {
    const Unpacked swapped = a;
    a = b;
    b = swapped;
  }
  // Step 3: align b below a, jamming what falls off.
  const int distance = a.exponent - b.exponent;
  UInt128 larger = a.significand >> 1;
  UInt128 smaller = b.significand >> 1;
  if (distance >= 127) {
    smaller = UInt128(1);
  } else if (distance > 0) {
    const bool lost = !(smaller & ((UInt128(1) << distance) - UInt128(1))).IsZero();
    smaller = (smaller >> distance) | UInt128(lost ? 1 : 0);
  }
  // Step 4: add or subtract the magnitudes; the larger one's sign wins.
  const UInt128 magnitude = a.negative == b.negative ? larger + smaller : larger - smaller;
  if (magnitude.IsZero()) return Zero(false);
  return RoundToExtended({a.negative, a.exponent + 1, magnitude, false});
}

// Returns a + b for operands of which at least one is not a normal value.
[[gnu::noinline]] ExtendedBits AddSpecial(ExtendedBits a, const Operand& left, ExtendedBits b,
                                          const Operand& right) {
  if (IsNaNOrUnsupported(left.kind) || IsNaNOrUnsupported(right.kind)) {
    return NaNResult(a, left.kind, b, right.kind);
  }
  const bool leftInfinite = left.kind == ExtendedClass::Infinity;
  const bool rightInfinite = right.kind == ExtendedClass::Infinity;
  if (leftInfinite && rightInfinite && left.value.negative != right.value.negative) {
    return DefaultNaN();  // +inf + -inf
  }
  if (leftInfinite) return Infinity(left.value.negative);
  if (rightInfinite) return Infinity(right.value.negative);
  return AddFinite(left.value, right.value);
}

// Returns a + b where b's sign has been flipped for a subtraction; a NaN b keeps the sign it
// was given, so rightBits is the operand as the caller passed it.
inline ExtendedBits AddSigned(ExtendedBits a, ExtendedBits rightBits, bool flipRight) {
  const Operand left = Unpack(a);
  Operand right = Unpack(rightBits);
  right.value.negative = right.value.negative != flipRight;
  if (left.kind != ExtendedClass::Normal || right.kind != ExtendedClass::Normal) {
    return AddSpecial(a, left, rightBits, right);
  }
  return AddFinite(left.value, right.value);
}

}  // namespace

ExtendedBits Add(ExtendedBits a, ExtendedBits b) {
  return AddSigned(a, b, false);
}

ExtendedBits Subtract(ExtendedBits a, ExtendedBits b) {
  return AddSigned(a, b, true);
}

}  // namespace torvanix::soft
