// FMUL: the exact 128-bit product of two 64-bit significands, rounded once to 64 bits.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns the exact product of two finite non-zero values, for the one rounding.
inline Unpacked ProductFinite(const Unpacked& a, const Unpacked& b) {
  // (sa / 2^63) x (sb / 2^63) = P / 2^126, and the working form reads P / 2^127: hence + 1.
  // The product of two normalized significands has its leading 1 at bit 127 or 126.
  UInt128 product = UInt128::MultiplyFull(a.significand.High(), b.significand.High());
  int exponent = a.exponent + b.exponent + 1;
  if ((product.High() & ExtendedFormat::kIntegerBit) == 0) {
    product <<= 1;
    --exponent;
  }
  return {a.negative != b.negative, exponent, product, false};
}

// Returns a x b for operands of which at least one is not a normal value.
[[gnu::noinline]] ExtendedBits MultiplySpecial(ExtendedBits a, ExtendedBits b, Environment& env) {
  const UnpackedPair pair = UnpackPair(a, b);
  if (pair.HasNaN()) return NaNResult(a, b, pair, env);
  // inf x 0 is invalid; any other infinite factor gives an infinity, a zero factor a zero.
  if ((pair.leftInfinite && pair.rightZero) || (pair.leftZero && pair.rightInfinite)) {
    return Invalid(env);
  }
  RaiseForDenormals(pair, env);
  if (pair.leftInfinite || pair.rightInfinite) return Infinity(pair.SignsDiffer());
  if (pair.leftZero || pair.rightZero) return Zero(pair.SignsDiffer());
  return RoundUnderControl(ProductFinite(pair.left.value, pair.right.value), env);
}

}  // namespace

ExtendedBits MultiplySlowly(ExtendedBits a, ExtendedBits b) {
  // Steps 1 and 2: everything but two normals to the special cases, where they are unpacked.
  if (!IsNormal(a) || !IsNormal(b)) {
    Environment reset;
    return MultiplySpecial(a, b, reset);
  }
  // Steps 3 and 4: the product and its rounding.
  return RoundToExtended(ProductFinite(UnpackNormal(a), UnpackNormal(b)));
}

ExtendedBits Multiply(ExtendedBits a, ExtendedBits b, Environment& env) {
  if (!IsNormal(a) || !IsNormal(b)) return MultiplySpecial(a, b, env);
  return RoundUnderControl(ProductFinite(UnpackNormal(a), UnpackNormal(b)), env);
}

}  // namespace torvanix::soft
