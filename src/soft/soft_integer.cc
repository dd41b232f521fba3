// FRNDINT and FSCALE: rounding to an integer, and scaling by a power of two given as an
// 80-bit value that is truncated to an integer first.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// A scale this large takes every finite non-zero value past the ends of the range (the
// exponents of finite values span less than 2^15), so larger ones are held at it.
constexpr int kScaleLimit = 0x10000;

// Returns a finite value rounded to an integer, ties to even; zero keeps its sign.
ExtendedBits RoundFiniteToInteger(const Unpacked& value) {
  if (value.significand.IsZero() || value.exponent >= 63) return RoundToExtended(value);
  const std::uint64_t significand = value.significand.High();
  // The integer is significand / 2^(63 - exponent); below 1/2 it is 0, from 1/2 to 1 it
  // is 1 only above the tie.
  std::uint64_t integer = 0;
  if (value.exponent >= 0) {
    integer = ShiftRightRoundingToEven(significand, 63 - value.exponent);
  } else if (value.exponent == -1) {
    integer = significand > ExtendedFormat::kIntegerBit ? 1 : 0;
  }
  if (integer == 0) return Zero(value.negative);
  return RoundToExtended({value.negative, kLeadingBit, UInt128(integer), false});
}

// Returns n truncated towards zero, held within plus or minus kScaleLimit.
int TruncatedScale(const Operand& n) {
  if (n.kind != ExtendedClass::Normal || n.value.exponent < 0) return 0;  // |n| below 1
  int magnitude = kScaleLimit;
  if (n.value.exponent < 16) {
    magnitude = static_cast<int>(n.value.significand.High() >> (63 - n.value.exponent));
  }
  return n.value.negative ? -magnitude : magnitude;
}

// Returns x scaled by an infinite n: towards an infinity or towards zero; the one product
// that has no value (zero up, infinity down) is invalid.
ExtendedBits ScaleByInfinity(ExtendedBits x, const Operand& operand, bool downwards) {
  const bool zero = operand.kind == ExtendedClass::Zero;
  const bool infinite = operand.kind == ExtendedClass::Infinity;
  if ((zero && !downwards) || (infinite && downwards)) return DefaultNaN();
  if (zero || infinite) return x;
  return downwards ? Zero(operand.value.negative) : Infinity(operand.value.negative);
}

}  // namespace

ExtendedBits RoundToInteger(ExtendedBits x) {
  // Step 1: unpack; step 2: the classes without a finite value; steps 3 and 4: the integer.
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) return NaNResult(x, operand.kind);
  if (operand.kind == ExtendedClass::Infinity) return x;
  return RoundFiniteToInteger(operand.value);
}

ExtendedBits Scale(ExtendedBits x, ExtendedBits n) {
  // Step 1: unpack.
  const Operand operand = Unpack(x);
  const Operand scale = Unpack(n);
  // Step 2: NaNs, invalid encodings and infinities.
  if (IsNaNOrUnsupported(operand.kind) || IsNaNOrUnsupported(scale.kind)) {
    return NaNResult(x, operand.kind, n, scale.kind);
  }
  if (scale.kind == ExtendedClass::Infinity) {
    return ScaleByInfinity(x, operand, scale.value.negative);
  }
  if (operand.kind == ExtendedClass::Infinity || operand.kind == ExtendedClass::Zero) return x;
  // Step 3: the exponent moves by trunc(n); step 4: the one rounding, where the result
  // leaves the range or falls into the denormals.
  Unpacked scaled = operand.value;
  scaled.exponent += TruncatedScale(scale);
  return RoundToExtended(scaled);
}

}  // namespace torvanix::soft
