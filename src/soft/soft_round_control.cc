// The rounding of FADD, FSUB, FMUL, FDIV and FSQRT under any control word, and of FRNDINT,
// FSCALE and the stores under any rounding control: to 24, 53 or 64 bits in one of the four
// directions, with the flags the x87 raises masked (PE, C1 as the round-up indicator, UE, OE).
#include <cassert>

#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// Returns true when a magnitude whose dropped part is nonZero (beyond half when above,
// exactly half when tie) rounds away from zero in the direction.
bool RoundsAway(Rounding rounding, bool negative, bool nonZero, bool above, bool tie,
                bool keptOdd) {
  if (!nonZero) return false;
  switch (rounding) {
    case Rounding::Nearest:
      return above || (tie && keptOdd);
    case Rounding::Down:
      return negative;
    case Rounding::Up:
      return !negative;
    case Rounding::TowardZero:
      break;
  }
  return false;
}

// A significand cut at a bit: the bits kept above it and how the dropped ones stand.
struct Cut {
  std::uint64_t kept = 0;
  bool nonZero = false;  // anything dropped, sticky included
  bool above = false;    // more than half of the last kept bit dropped
  bool tie = false;      // exactly half
};

// Returns significand (with sticky below bit 0) cut so that its low dropped bits go; from
// 129 dropped bits on, everything goes and lies below half.
Cut CutSignificand(UInt128 significand, bool sticky, int dropped) {
  assert(dropped >= 1);
  Cut cut;
  if (dropped > 128) {
    cut.nonZero = true;
    return cut;
  }
  const UInt128 half = UInt128(1) << (dropped - 1);
  const UInt128 rest = dropped == 128 ? significand : significand & ((half << 1) - UInt128(1));
  cut.kept = dropped == 128 ? 0 : (significand >> dropped).Low();
  cut.nonZero = !rest.IsZero() || sticky;
  cut.above = rest > half || (rest == half && sticky);
  cut.tie = rest == half && !sticky;
  return cut;
}

}  // namespace

RoundedMagnitude RoundMagnitude(const Unpacked& value, const RoundingLimits& limits,
                                Environment& env) {
  const int bits = limits.bits;
  assert(bits >= 24 && bits <= 64);
  RoundedMagnitude rounded;
  rounded.negative = value.negative;
  // Step 1: normalize, so that the leading 1 is at bit 127.
  UInt128 significand = value.significand;
  if (significand.IsZero()) return rounded;
  const int leadingZeros = significand.CountLeadingZeros();
  assert(!value.sticky || leadingZeros <= kLeadingBit - 64);
  significand <<= leadingZeros;
  int exponent = value.exponent - leadingZeros;
  // Step 2: the last kept bit. Below the normal range a denormal keeps the bits at the places
  // a normal value of this precision keeps, as the x87 rounds one under precision control.
  const int belowRange = exponent < limits.minExponent ? limits.minExponent - exponent : 0;
  const Rounding rounding = env.RoundingMode();
  const Cut cut = CutSignificand(significand, value.sticky, 128 - bits + belowRange);
  const bool away =
      RoundsAway(rounding, value.negative, cut.nonZero, cut.above, cut.tie, (cut.kept & 1) != 0);
  // Step 3: tiny results, judged as the x87 judges them: after rounding to this precision
  // with an exponent range unbounded below, where a carry out of all kept bits set reaches
  // the normal range.
  const std::uint64_t allKept = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  if (belowRange > 0) {
    const Cut unbounded = CutSignificand(significand, value.sticky, 128 - bits);
    const bool carries = RoundsAway(rounding, value.negative, unbounded.nonZero, unbounded.above,
                                    unbounded.tie, (unbounded.kept & 1) != 0) &&
                         unbounded.kept == allKept;
    if (cut.nonZero && !(belowRange == 1 && carries)) env.Raise(StatusWord::kUnderflow);
  }
  // Step 4: round; a carry out of the kept bits raises the exponent (a denormal's kept bits
  // lie below their top, and have room for it).
  std::uint64_t kept = cut.kept + (away ? 1 : 0);
  if (belowRange == 0 && away && cut.kept == allKept) {
    kept = std::uint64_t{1} << (bits - 1);
    ++exponent;
  }
  if (cut.nonZero) env.Raise(StatusWord::kPrecision);
  // Step 5: beyond the range, an infinity or the largest value of this precision, as the
  // direction leads; raises OE and PE.
  if (exponent > limits.maxExponent) {
    env.Raise(StatusWord::kOverflow | StatusWord::kPrecision);
    const bool towardZero = rounding == Rounding::TowardZero ||
                            rounding == (value.negative ? Rounding::Up : Rounding::Down);
    rounded.overflow = true;
    rounded.infinite = !towardZero;
    if (rounded.infinite) env.Raise(StatusWord::kCondition1);
    rounded.exponent = limits.maxExponent;
    rounded.field = rounded.infinite ? 0 : ~std::uint64_t{0} << (64 - bits);
    return rounded;
  }
  if (away) env.Raise(StatusWord::kCondition1);
  // A denormal sits at the least exponent without its integer bit, unless it carried into it.
  rounded.field = bits == 64 ? kept : kept << (64 - bits);
  rounded.exponent = belowRange > 0 ? limits.minExponent : exponent;
  return rounded;
}

ExtendedBits RoundUnderControl(const Unpacked& value, int bits, Environment& env) {
  const RoundedMagnitude rounded =
      RoundMagnitude(value, {bits, kMinNormalExponent, kMaxNormalExponent}, env);
  if (rounded.infinite) return Infinity(value.negative);
  if (rounded.field == 0) return Zero(value.negative);
  const std::uint16_t sign = value.negative ? ExtendedFormat::kSignBit : 0;
  const bool normal = (rounded.field & ExtendedFormat::kIntegerBit) != 0;
  const int biased = normal ? rounded.exponent + ExtendedFormat::kBias : 0;
  return {rounded.field, static_cast<std::uint16_t>(sign | biased)};
}

ExtendedBits RoundUnderControl(const Unpacked& value, Environment& env) {
  return RoundUnderControl(value, env.PrecisionBits(), env);
}

}  // namespace torvanix::soft
