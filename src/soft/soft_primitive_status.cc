// The four elementary primitives with the status they raise: the values are those of the
// functions without an Environment; this adds IE, DE, ZE, OE, PE and UE as the x87 raises them
// masked. C1, the direction of the last bit, is left clear: where a result is not exact it
// is the maker's business (probes accept either), and the software unit does not report it.
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Raises PE for an inexact result, and UE as well when that result is tiny (a denormal or a
// zero from a non-zero value).
void RaiseInexact(ExtendedBits result, Environment& env) {
  env.Raise(StatusWord::kPrecision);
  const ExtendedClass kind = Classify(result);
  if (kind == ExtendedClass::Denormal || kind == ExtendedClass::Zero) {
    env.Raise(StatusWord::kUnderflow);
  }
}

// True for a result that is the instruction's exact value: a zero, an infinity, a NaN, or
// any value an exact rule gave (callers say which).
bool IsSpecialResult(ExtendedBits result) {
  const ExtendedClass kind = Classify(result);
  return kind == ExtendedClass::Zero || kind == ExtendedClass::Infinity ||
         kind == ExtendedClass::NaN;
}

}  // namespace

TangentPair<ExtendedBits> PartialTangent(ExtendedBits t, Environment& env) {
  const Operand operand = Unpack(t);
  if (IsNaNOrUnsupported(operand.kind)) RaiseForNaN(t, operand.kind, env);
  if (operand.kind == ExtendedClass::Infinity) env.Raise(StatusWord::kInvalid);
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  const TangentPair<ExtendedBits> pair = PartialTangent(t);
  // tan t is transcendental for every rational t but 0.
  if (!IsSpecialResult(pair.y)) RaiseInexact(pair.y, env);
  return pair;
}

ExtendedBits TwoToXMinusOne(ExtendedBits x, Environment& env) {
  const Operand operand = Unpack(x);
  if (IsNaNOrUnsupported(operand.kind)) RaiseForNaN(x, operand.kind, env);
  if (IsDenormalClass(operand.kind)) env.Raise(StatusWord::kDenormal);
  const ExtendedBits result = TwoToXMinusOne(x);
  // 2^x - 1 is exact at x = 0, 1 and -1 alone, and beyond |x| = 1 the unit returns x.
  const bool unitRange =
      Compare(Absolute(x), {ExtendedFormat::kIntegerBit, 0x3FFF}) == Order::Below;
  if (!IsSpecialResult(result) && unitRange) RaiseInexact(result, env);
  return result;
}

ExtendedBits PartialArctangent(ExtendedBits y, ExtendedBits x, Environment& env) {
  const UnpackedPair pair = UnpackPair(y, x);
  if (pair.HasNaN()) return NaNResult(y, x, pair, env);
  RaiseForDenormals(pair, env);
  const ExtendedBits angle = PartialArctangent(y, x);
  // Only the zero angles are exact; pi and its quarters are not.
  if (Classify(angle) != ExtendedClass::Zero) RaiseInexact(angle, env);
  return angle;
}

ExtendedBits YLog2X(ExtendedBits y, ExtendedBits x, Environment& env) {
  const UnpackedPair pair = UnpackPair(y, x);
  if (pair.HasNaN()) return NaNResult(y, x, pair, env);
  const ExtendedBits product = YLog2X(y, x);
  if (Classify(product) == ExtendedClass::NaN) return Invalid(env);
  // A zero x is found before a denormal y: ZE alone (y x -inf, y finite).
  const Operand& base = pair.right;
  if (base.kind == ExtendedClass::Zero) {
    if (!pair.leftInfinite) env.Raise(StatusWord::kZeroDivide);
    return product;
  }
  RaiseForDenormals(pair, env);
  // y x log2 1 and 0 x log2 x are exact zeros, and an infinite operand gives an infinity.
  const bool isOne =
      base.value.exponent == 0 && base.value.significand == UInt128(ExtendedFormat::kIntegerBit, 0);
  if (pair.leftZero || isOne || pair.leftInfinite || pair.rightInfinite) return product;
  // log2 x is an integer for a power of two, exact; y times it rounds as a product does.
  if (base.value.significand == UInt128(ExtendedFormat::kIntegerBit, 0)) {
    Environment exact;
    const ExtendedBits power = LoadInteger(base.value.exponent);
    Multiply(y, power, exact);
    env.Raise(exact.raised &
              (StatusWord::kPrecision | StatusWord::kUnderflow | StatusWord::kOverflow));
    return product;
  }
  // Finite operands: an infinity is a product beyond the range, a zero one below it.
  if (Classify(product) == ExtendedClass::Infinity) {
    env.Raise(StatusWord::kOverflow | StatusWord::kPrecision);
    return product;
  }
  RaiseInexact(product, env);
  return product;
}

}  // namespace torvanix::soft
