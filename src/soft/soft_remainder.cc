// FPREM, one step: the remainder of a by the divisor with the quotient truncated towards
// zero, exact, taken in one step when the exponents are less than 64 apart and otherwise in
// partial steps, as the x87's partial remainder takes them: of the unit's own size, or of a
// size the caller names.
#include <cassert>

#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Stands for the unit's own partial step, N = 32 + D mod 32.
constexpr int kOwnStepBits = 0;

// Returns the exact remainder of finite non-zero values a and divisor, one step of it; a
// partial step develops stepBits quotient bits, or the unit's own count for kOwnStepBits.
//
// With exponents D apart, a's significand is sa x 2^(ea - 63) and the divisor's sb x 2^(eb -
// 63), so a mod (divisor x 2^s) is ((sa x 2^(D - s)) mod sb) x 2^(eb + s - 63): an integer
// remainder of at most 127 by 64 bits. A complete step has s = 0. A partial step of N
// quotient bits leaves s = D - N, and the result below the divisor times 2^s; the unit's own
// step takes N = 32 + (D mod 32), one of the sizes the manuals allow, which leaves a multiple
// of 32 binades for the next steps.
ExtendedBits RemainderFinite(const Unpacked& a, const Unpacked& divisor, int stepBits,
                             bool& incomplete) {
  // Step 1: the distance, and how much of it this step covers.
  const int distance = a.exponent - divisor.exponent;
  if (distance < 0) return RoundToExtended(a);  // already below the divisor
  incomplete = distance >= kCompleteStepGap;
  const int bits = stepBits == kOwnStepBits ? 32 + distance % 32 : stepBits;
  const int left = incomplete ? distance - bits : 0;
  // Step 2: the integer remainder.
  const UInt128 dividend = UInt128(a.significand.High()) << (distance - left);
  std::uint64_t remainder = 0;
  DivideWithRemainder(dividend, divisor.significand.High(), remainder);
  if (remainder == 0) return Zero(a.negative);
  // Step 3: the remainder as a value, exact, so that the rounding only re-encodes it.
  return RoundToExtended({a.negative, divisor.exponent + left + 64, UInt128(remainder), false});
}

// One step as PartialRemainderWithStep describes it.
ExtendedBits RemainderStep(ExtendedBits a, ExtendedBits divisor, int stepBits, bool& incomplete) {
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
  return RemainderFinite(dividend.value, by.value, stepBits, incomplete);
}

}  // namespace

ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  return RemainderStep(a, divisor, kOwnStepBits, incomplete);
}

ExtendedBits PartialRemainderWithStep(ExtendedBits a, ExtendedBits divisor, int stepBits,
                                      bool& incomplete) {
  // Up to 63 bits the quotient fits the 64-bit division; 0 would name the unit's own step.
  assert(stepBits >= 1 && stepBits <= kMostPartialStepBits);
  return RemainderStep(a, divisor, stepBits, incomplete);
}

}  // namespace torvanix::soft
