// FRNDINT and FSCALE: rounding to an integer, and scaling by a power of two given as an
// 80-bit value that is truncated to an integer first.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// A scale this large takes every finite non-zero value past the ends of the range (the
// exponents of finite values span less than 2^15), so larger ones are held at it.
constexpr int kScaleLimit = 0x10000;

// Returns a finite value rounded to an integer in the direction (ties to even to nearest);
// zero keeps its sign. Raises PE when inexact and C1 when the magnitude was rounded up.
ExtendedBits RoundFiniteToInteger(const Unpacked& value, Environment& env) {
  if (value.significand.IsZero() || value.exponent >= 63) return RoundToExtended(value);
  const std::uint64_t significand = value.significand.High();
  // Step 1: the integer part and how the fraction stands against one half.
  std::uint64_t integer = 0;
  bool above = false, tie = false;
  if (value.exponent >= 0) {
    const int shift = 63 - value.exponent;
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t fraction = significand & ((half << 1) - 1);
    integer = significand >> shift;
    if (fraction == 0) return RoundToExtended(value);
    above = fraction > half;
    tie = fraction == half;
  } else {
    above = value.exponent == -1 && significand > ExtendedFormat::kIntegerBit;
    tie = value.exponent == -1 && significand == ExtendedFormat::kIntegerBit;
  }
  // Step 2: the direction decides the rest, which is not zero.
  bool away = false;
  switch (env.RoundingMode()) {
    case Rounding::Nearest:
      away = above || (tie && (integer & 1) != 0);
      break;
    case Rounding::Down:
      away = value.negative;
      break;
    case Rounding::Up:
      away = !value.negative;
      break;
    case Rounding::TowardZero:
      break;
  }
  env.Raise(StatusWord::kPrecision | (away ? StatusWord::kCondition1 : 0));
  integer += away ? 1 : 0;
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

ExtendedBits RoundToInteger(ExtendedBits x, Environment& env) {
  // Step 1: unpack; step 2: the classes without a finite value; steps 3 and 4: the integer.
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) {
    RaiseForNaN(x, operand.kind, env);
    return NaNResult(x, operand.kind);
  }
  if (operand.kind == ExtendedClass::Infinity) return x;
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  return RoundFiniteToInteger(operand.value, env);
}

ExtendedBits RoundToIntegerSlowly(ExtendedBits x) {
  Environment reset;
  return RoundToInteger(x, reset);
}

ExtendedBits Scale(ExtendedBits x, ExtendedBits n, Environment& env) {
  // Step 1: unpack.
  const UnpackedPair pair = UnpackPair(x, n);
  const Operand& operand = pair.left;
  const Operand& scale = pair.right;
  // Step 2: NaNs, invalid encodings and infinities.
  if (pair.HasNaN()) return NaNResult(x, n, pair, env);
  if (scale.kind == ExtendedClass::Infinity) {
    const ExtendedBits scaled = ScaleByInfinity(x, operand, scale.value.negative);
    if (Classify(scaled) == ExtendedClass::NaN) return Invalid(env);
    RaiseForDenormals(pair, env);
    return scaled;
  }
  RaiseForDenormals(pair, env);
  if (operand.kind == ExtendedClass::Infinity || operand.kind == ExtendedClass::Zero) return x;
  // Step 3: the exponent moves by trunc(n); step 4: the one rounding, at 64 bits whatever
  // the precision control, where the result leaves the range or falls into the denormals.
  Unpacked scaled = operand.value;
  scaled.exponent += TruncatedScale(scale);
  return RoundUnderControl(scaled, 64, env);
}

ExtendedBits ScaleSlowly(ExtendedBits x, ExtendedBits n) {
  Environment reset;
  return Scale(x, n, reset);
}

}  // namespace torvanix::soft
