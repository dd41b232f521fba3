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
// partial step develops stepBits quotient bits, or the unit's own count for kOwnStepBits. A
// complete step leaves the quotient's three low bits in quotientBits; nearest rounds its
// quotient to nearest even (FPREM1), which may turn the remainder's sign.
//
// With exponents D apart, a's significand is sa x 2^(ea - 63) and the divisor's sb x 2^(eb -
// 63), so a mod (divisor x 2^s) is ((sa x 2^(D - s)) mod sb) x 2^(eb + s - 63): an integer
// remainder of at most 127 by 64 bits. A complete step has s = 0. A partial step of N
// quotient bits leaves s = D - N, and the result below the divisor times 2^s; the unit's own
// step takes N = 32 + (D mod 32), one of the sizes the manuals allow, which leaves a multiple
// of 32 binades for the next steps. Partial steps truncate their quotient in FPREM1 too.
ExtendedBits RemainderFinite(const Unpacked& a, const Unpacked& divisor, int stepBits, bool nearest,
                             bool& incomplete, int& quotientBits) {
  // Step 1: the distance, and how much of it this step covers.
  const int distance = a.exponent - divisor.exponent;
  const std::uint64_t by = divisor.significand.High();
  quotientBits = 0;
  if (distance < 0) {
    // Below the divisor: FPREM1 still takes one divisor off a magnitude above its half.
    const bool aboveHalf = distance == -1 && a.significand.High() > by;
    if (!nearest || !aboveHalf) return RoundToExtended(a);
    // divisor - a = (2 sb - sa) x 2^(eb - 64), exact.
    quotientBits = 1;
    const UInt128 rest = (UInt128(by) << 1) - UInt128(a.significand.High());
    return RoundToExtended({!a.negative, divisor.exponent + 63, rest, false});
  }
  incomplete = distance >= kCompleteStepGap;
  const int bits = stepBits == kOwnStepBits ? 32 + distance % 32 : stepBits;
  const int left = incomplete ? distance - bits : 0;
  // Step 2: the integer remainder and quotient.
  const UInt128 dividend = UInt128(a.significand.High()) << (distance - left);
  std::uint64_t remainder = 0;
  const std::uint64_t quotient = DivideWithRemainder(dividend, by, remainder).Low();
  bool negative = a.negative;
  if (!incomplete) {
    // FPREM1: past half the divisor, or at half with an odd quotient, one more divisor.
    const std::uint64_t rest = by - remainder;
    const bool up = nearest && remainder != 0 &&
                    (remainder > rest || (remainder == rest && (quotient & 1) != 0));
    quotientBits = static_cast<int>((quotient + (up ? 1 : 0)) & 7);
    if (up) {
      remainder = rest;
      negative = !negative;
    }
  }
  if (remainder == 0) return Zero(a.negative);
  // Step 3: the remainder as a value, exact, so that the rounding only re-encodes it.
  return RoundToExtended({negative, divisor.exponent + left + 64, UInt128(remainder), false});
}

// One step as PartialRemainderWithStep describes it, raising what FPREM and FPREM1 raise and
// reporting the quotient's bits.
ExtendedBits RemainderStep(ExtendedBits a, ExtendedBits divisor, int stepBits, bool nearest,
                           bool& incomplete, int& quotientBits, Environment& env) {
  // Step 1: unpack.
  incomplete = false;
  quotientBits = 0;
  const UnpackedPair pair = UnpackPair(a, divisor);
  // Step 2: NaNs, invalid encodings, infinite dividends and zero divisors.
  if (pair.HasNaN()) return NaNResult(a, divisor, pair, env);
  if (pair.leftInfinite || pair.rightZero) return Invalid(env);
  RaiseForDenormals(pair, env);
  if (pair.leftZero || pair.rightInfinite) return RoundToExtended(pair.left.value);
  // Steps 3 and 4: the remainder, exact.
  return RemainderFinite(pair.left.value, pair.right.value, stepBits, nearest, incomplete,
                         quotientBits);
}

// One step as the x87's partial remainders take it, without the status.
ExtendedBits RemainderStep(ExtendedBits a, ExtendedBits divisor, int stepBits, bool& incomplete) {
  Environment ignored;
  int quotientBits = 0;
  return RemainderStep(a, divisor, stepBits, false, incomplete, quotientBits, ignored);
}

}  // namespace

ExtendedBits PartialRemainderSlowly(ExtendedBits a, ExtendedBits divisor, bool& incomplete) {
  return RemainderStep(a, divisor, kOwnStepBits, incomplete);
}

ExtendedBits PartialRemainder(ExtendedBits a, ExtendedBits divisor, bool nearest,
                              Environment& env) {
  bool incomplete = false;
  int quotientBits = 0;
  const ExtendedBits result =
      RemainderStep(a, divisor, kOwnStepBits, nearest, incomplete, quotientBits, env);
  // C2 while partial; complete, the quotient's bits 2, 1 and 0 in C0, C3 and C1.
  if (incomplete) env.Raise(StatusWord::kCondition2);
  if ((quotientBits & 4) != 0) env.Raise(StatusWord::kCondition0);
  if ((quotientBits & 2) != 0) env.Raise(StatusWord::kCondition3);
  if ((quotientBits & 1) != 0) env.Raise(StatusWord::kCondition1);
  return result;
}

ExtendedBits PartialRemainderWithStep(ExtendedBits a, ExtendedBits divisor, int stepBits,
                                      bool& incomplete) {
  // Up to 63 bits the quotient fits the 64-bit division; 0 would name the unit's own step.
  assert(stepBits >= 1 && stepBits <= kMostPartialStepBits);
  return RemainderStep(a, divisor, stepBits, incomplete);
}

}  // namespace torvanix::soft
