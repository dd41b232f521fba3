// FLD m32/m64 and FSTP m32/m64: the exact widening of binary32 and binary64 to 80 bits, and
// the rounding of an 80-bit value to either.
#include <bit>

#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns a binary format's zero, subnormal, infinity or NaN widened exactly: subnormals
// normalized, NaNs quieted with their sign and payload kept in the top fraction bits.
template <typename Format>
[[gnu::noinline]] ExtendedBits WidenSpecial(typename Format::Bits bits) {
  constexpr int kFractionShift = 63 - Format::kFractionBits;  // fraction to below bit 63
  const bool negative = (bits & Format::kSignBit) != 0;
  const std::uint64_t fraction = bits & Format::kFractionMask;
  const std::uint16_t sign = negative ? ExtendedFormat::kSignBit : 0;
  if ((bits & Format::kExponentField) == Format::kExponentField) {
    if (fraction == 0) return Infinity(negative);
    return QuietNaN({ExtendedFormat::kIntegerBit | (fraction << kFractionShift),
                     static_cast<std::uint16_t>(sign | ExtendedFormat::kExponentAllOnes)});
  }
  if (fraction == 0) return Zero(negative);
  // A subnormal is fraction x 2^(1 - bias - fractionBits); its leading 1 moves to bit 63.
  const int shift = std::countl_zero(fraction);
  const int exponent = 1 - Format::kBias - Format::kFractionBits + 63 - shift;
  return {fraction << shift, static_cast<std::uint16_t>(sign | (exponent + ExtendedFormat::kBias))};
}

// Returns a binary format's pattern widened exactly to 80 bits.
template <typename Format>
inline ExtendedBits Widen(typename Format::Bits bits) {
  // Step 1: unpack; step 2: all but normals out of line.
  constexpr int kFractionShift = 63 - Format::kFractionBits;
  const int biasedExponent =
      static_cast<int>((bits & Format::kExponentField) >> Format::kFractionBits);
  if (static_cast<unsigned>(biasedExponent - 1) >= Format::kExponentAllOnes - 1) [[unlikely]] {
    return WidenSpecial<Format>(bits);
  }
  // Step 3: the hidden bit made explicit, the exponent rebiased; nothing to round.
  const std::uint16_t sign = (bits & Format::kSignBit) != 0 ? ExtendedFormat::kSignBit : 0;
  return {
      ExtendedFormat::kIntegerBit |
          (static_cast<std::uint64_t>(bits & Format::kFractionMask) << kFractionShift),
      static_cast<std::uint16_t>(sign | (biasedExponent - Format::kBias + ExtendedFormat::kBias))};
}

// Returns a finite non-zero magnitude (normalized significand, unbiased exponent) rounded
// to a binary format's pattern, to nearest even; an infinity beyond its range, a subnormal
// or zero below its normal range.
template <typename Format>
inline typename Format::Bits Narrow(int exponent, std::uint64_t significand) {
  using Bits = typename Format::Bits;
  constexpr int kDroppedBits = 63 - Format::kFractionBits;
  constexpr int kMinExponent = 1 - Format::kBias;
  if (exponent > Format::kBias) return Format::kPositiveInfinity;
  if (exponent >= kMinExponent) {
    // The rounded significand keeps its hidden bit, so adding it to the exponent field one
    // below the true one lets a carry out of the significand raise the exponent, and a carry
    // out of the largest finite value give the infinity's pattern.
    const Bits rounded = static_cast<Bits>(ShiftRightRoundingToEven(significand, kDroppedBits));
    const Bits field = static_cast<Bits>(exponent + Format::kBias - 1) << Format::kFractionBits;
    return field + rounded;
  }
  // Below the normal range the subnormal's fraction is rounded once at its own position; a
  // carry into the hidden bit's place reads as the smallest normal.
  const int shift = kDroppedBits + (kMinExponent - exponent);
  if (shift > 64) return 0;
  if (shift == 64) return significand > ExtendedFormat::kIntegerBit ? 1 : 0;  // half: to even 0
  return static_cast<Bits>(ShiftRightRoundingToEven(significand, shift));
}

// Returns x rounded to a binary format for an x that is not a normal value.
template <typename Format>
[[gnu::noinline]] typename Format::Bits RoundSpecial(ExtendedBits x) {
  using Bits = typename Format::Bits;
  constexpr int kFractionShift = 63 - Format::kFractionBits;
  const Operand operand = Unpack(x);
  const Bits sign = operand.value.negative ? Format::kSignBit : 0;
  switch (operand.kind) {
    case ExtendedClass::Zero:
      return sign;
    case ExtendedClass::Infinity:
      return sign | Format::kPositiveInfinity;
    case ExtendedClass::NaN:
      // The top fraction bits that fit, quieted; the rest are dropped.
      return sign | Format::kPositiveInfinity | Format::kQuietBit |
             static_cast<Bits>((x.significand & ~ExtendedFormat::kIntegerBit) >> kFractionShift);
    case ExtendedClass::Unsupported:
      return Format::kDefaultNaN;
    default:  // denormals of both kinds, far below the format's range
      return sign | Narrow<Format>(operand.value.exponent, operand.value.significand.High());
  }
}

// Returns x rounded to a binary format, as FSTP m32 or m64 stores it.
template <typename Format>
inline typename Format::Bits Round(ExtendedBits x) {
  using Bits = typename Format::Bits;
  if (!IsNormal(x)) [[unlikely]] {
    return RoundSpecial<Format>(x);
  }
  const Bits sign = (x.signExponent & ExtendedFormat::kSignBit) != 0 ? Format::kSignBit : 0;
  const int exponent = (x.signExponent & ExtendedFormat::kExponentMask) - ExtendedFormat::kBias;
  return sign | Narrow<Format>(exponent, x.significand);
}

// Returns x rounded to a binary format under env's rounding control, raising what FSTP m32
// or m64 raises: IE for a signalling NaN or an unsupported encoding, PE, C1, OE and UE as
// RoundMagnitude does. A denormal operand raises nothing of its own here.
template <typename Format>
typename Format::Bits Round(ExtendedBits x, Environment& env) {
  using Bits = typename Format::Bits;
  constexpr int kFractionShift = 63 - Format::kFractionBits;
  const Operand operand = Unpack(x);
  const Bits sign = operand.value.negative ? Format::kSignBit : 0;
  if (operand.kind == ExtendedClass::NaN || operand.kind == ExtendedClass::Unsupported) {
    RaiseForNaN(x, operand.kind, env);
    return RoundSpecial<Format>(x);
  }
  if (operand.kind == ExtendedClass::Infinity) return sign | Format::kPositiveInfinity;
  const RoundingLimits limits{Format::kFractionBits + 1, 1 - Format::kBias, Format::kBias};
  const RoundedMagnitude rounded = RoundMagnitude(operand.value, limits, env);
  if (rounded.infinite) return sign | Format::kPositiveInfinity;
  // A normal result's biased exponent goes above its fraction; a denormal's field, bit 63
  // clear, is its fraction already; one that carried into bit 63 is the least normal.
  const Bits fraction =
      static_cast<Bits>((rounded.field >> kFractionShift) & Format::kFractionMask);
  if ((rounded.field & ExtendedFormat::kIntegerBit) == 0) return sign | fraction;
  const Bits biased = static_cast<Bits>(rounded.exponent + Format::kBias);
  return sign | biased << Format::kFractionBits | fraction;
}

// Returns the widened pattern as FLD m32 or m64 loads it, raising IE for a signalling NaN and
// DE for a subnormal.
template <typename Format>
ExtendedBits Widen(typename Format::Bits bits, Environment& env) {
  const bool nan = (bits & ~Format::kSignBit) > Format::kPositiveInfinity;
  if (nan && (bits & Format::kQuietBit) == 0) env.Raise(StatusWord::kInvalid);
  const bool subnormal =
      (bits & Format::kExponentField) == 0 && (bits & Format::kFractionMask) != 0;
  if (subnormal) env.Raise(StatusWord::kDenormal);
  return Widen<Format>(bits);
}

}  // namespace

ExtendedBits LoadSingle(std::uint32_t bits, Environment& env) {
  return Widen<SingleFormat>(bits, env);
}
ExtendedBits LoadDouble(std::uint64_t bits, Environment& env) {
  return Widen<DoubleFormat>(bits, env);
}
std::uint32_t StoreSingle(ExtendedBits x, Environment& env) {
  return Round<SingleFormat>(x, env);
}
std::uint64_t StoreDouble(ExtendedBits x, Environment& env) {
  return Round<DoubleFormat>(x, env);
}

ExtendedBits LoadSingleSlowly(std::uint32_t bits) {
  return Widen<SingleFormat>(bits);
}
ExtendedBits LoadDoubleSlowly(std::uint64_t bits) {
  return Widen<DoubleFormat>(bits);
}
std::uint32_t StoreSingleSlowly(ExtendedBits x) {
  return Round<SingleFormat>(x);
}
std::uint64_t StoreDoubleSlowly(ExtendedBits x) {
  return Round<DoubleFormat>(x);
}

}  // namespace torvanix::soft
