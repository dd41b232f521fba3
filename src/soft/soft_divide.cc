// FDIV: a 64-bit quotient of the significands and its remainder, which tells the rounding
// exactly, rounded once to 64 bits.
#include <cassert>

#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns the quotient of two finite non-zero values, exact in its 64 bits and with the
// rest of it told by the guard word: above or below half, never exactly half.
inline Unpacked QuotientFinite(const Unpacked& a, const Unpacked& b) {
  // Step 1: scale the dividend so that the quotient has its leading 1 at bit 63.
  const std::uint64_t dividend = a.significand.High();
  const std::uint64_t divisor = b.significand.High();
  int exponent = a.exponent - b.exponent;
  UInt128 numerator = UInt128(dividend) << 63;
  if (dividend < divisor) {
    numerator = UInt128(dividend, 0);
    --exponent;
  }
  // Step 2: divide; the remainder against half the divisor stands for all further bits:
  // above half or below it but not zero. It is never exactly half: 2 x numerator, a multiple
  // of 2^64, would then be an odd multiple of a divisor below 2^64.
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = DivideWithRemainder(numerator, divisor, remainder).Low();
  std::uint64_t guard = 0;
  if (remainder != 0) {
    const std::uint64_t rest = divisor - remainder;
    assert(remainder != rest);
    guard = remainder > rest ? kGuardHalf | 1 : 1;
  }
  return {a.negative != b.negative, exponent, UInt128(quotient, guard), false};
}

// Returns a / b for operands of which at least one is not a normal value.
[[gnu::noinline]] ExtendedBits DivideSpecial(ExtendedBits a, ExtendedBits b, Environment& env) {
  const UnpackedPair pair = UnpackPair(a, b);
  if (pair.HasNaN()) return NaNResult(a, b, pair, env);
  // inf / inf and 0 / 0 are invalid; inf / x and x / 0 infinite (ZE for a finite x, and
  // nothing else); 0 / x and x / inf zero.
  if ((pair.leftInfinite && pair.rightInfinite) || (pair.leftZero && pair.rightZero)) {
    return Invalid(env);
  }
  // A zero divisor is found before a denormal dividend: ZE alone.
  if (pair.rightZero && !pair.leftInfinite) {
    env.Raise(StatusWord::kZeroDivide);
    return Infinity(pair.SignsDiffer());
  }
  RaiseForDenormals(pair, env);
  if (pair.leftInfinite) return Infinity(pair.SignsDiffer());
  if (pair.leftZero || pair.rightInfinite) return Zero(pair.SignsDiffer());
  return RoundUnderControl(QuotientFinite(pair.left.value, pair.right.value), env);
}

}  // namespace

ExtendedBits DivideSlowly(ExtendedBits a, ExtendedBits b) {
  // Steps 1 and 2: everything but two normals to the special cases, where they are unpacked.
  if (!IsNormal(a) || !IsNormal(b)) {
    Environment reset;
    return DivideSpecial(a, b, reset);
  }
  // Steps 3 and 4: the quotient and its rounding.
  return RoundToExtended(QuotientFinite(UnpackNormal(a), UnpackNormal(b)));
}

ExtendedBits Divide(ExtendedBits a, ExtendedBits b, Environment& env) {
  if (!IsNormal(a) || !IsNormal(b)) return DivideSpecial(a, b, env);
  return RoundUnderControl(QuotientFinite(UnpackNormal(a), UnpackNormal(b)), env);
}

}  // namespace torvanix::soft
