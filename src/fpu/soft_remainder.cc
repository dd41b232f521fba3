// FPREM, one step: the remainder of a by the divisor with the quotient truncated towards
// zero, exact, taken in one step when the exponents are less than 64 apart and otherwise
// in partial steps of the size this machine's x87 takes.
#include "fpu/soft_extended.h"
#include "fpu/soft_round.h"

namespace torvanix::soft {
namespace {

// A step reduces exponents at most this far apart completely.
constexpr int kCompleteStepLimit = 64;

// Returns the exact remainder of finite non-zero values a and divisor, one step of it.
//
// With exponents D apart, a's significand is sa x 2^(ea - 63) and the divisor's sb x 2^(eb -
// 63), so a mod (divisor x 2^s) is ((sa x 2^(D - s)) mod sb) x 2^(eb + s - 63): an integer
// remainder of at most 127 by 64 bits. A complete step has s = 0. A partial step, as the
// x87 takes it, leaves s = D - N for N = 32 + (D mod 32): the result then lies within
// 2^s of the divisor and a multiple of 32 binades is left for the next steps.
ExtendedBits RemainderFinite(const Unpacked& a, const Unpacked& divisor, bool& incomplete) {
  // Step 1: the distance, and how much of it this step covers.
  const int distance = a.exponent - divisor.exponent;
  if (distance < 0) return RoundToExtended(a);  // already below the divisor
  incomplete = distance >= kCompleteStepLimit;
  const int left = incomplete ? distance - (32 + distance % 32) : 0;
  // Step 2: the integer remainder.
  const UInt128 dividend = UInt128(a.significand.High()) << (distance - left);
  std::uint64_t remainder = 0;
  DivideWithRemainder(dividend, divisor.significand.High(), remainder);
  if (remainder == 0) return Zero(a.negative);
  // Step 3: the remainder as a value, exact, so that the rounding only re-encodes it.
  return RoundToExtended({a.negative, divisor.exponent + left + 64, UInt128(remainder), false});
}

}  // namespace

ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  // Step 1: unpack.
  incomplete = false;
  const Operand dividend = Unpack(a);
  const Operand by = Unpack(divisor);
  // Step 2: NaNs, invalid encodings, infinite dividends and zero divisors.
  if (IsNaNOrUnsupported(dividend.kind) || IsNaNOrUnsupported(by.kind)) {
    return NaNResult(a, dividend.kind, divisor, by.kind);
  }
  if (dividend.kind == ExtendedClass::Infinity || by.kind == ExtendedClass::Zero) {
    return DefaultNaN();
  }
  if (dividend.kind == ExtendedClass::Zero || by.kind == ExtendedClass::Infinity) {
    return RoundToExtended(dividend.value);
  }
  // Steps 3 and 4: the remainder, exact.
  return RemainderFinite(dividend.value, by.value, incomplete);
}

}  // namespace torvanix::soft
