// The software unit's shared working form: an 80-bit operand classified and taken apart
// into sign, exponent and a 128-bit significand, and the one rounding back to 80 bits that
// every operation ends with (64 bits, nearest even, as the reset x87 rounds).
//
// A finite value is
//     (-1)^negative x significand x 2^(exponent - 127)   (+ a little more when sticky),
// so that a significand whose leading 1 is at bit 127 (kLeadingBit) reads as 1.f x 2^exponent,
// with exponent unbiased: 1.0 is {exponent 0, significand 2^127}. The 64 bits below the top
// 64 are guard bits that an exact intermediate result (a product, a sum, a quotient with
// its remainder folded in) keeps for the one rounding; sticky stands for any non-zero bits
// below bit 0.
//
// Typical use in an operation: when IsNormal holds for every operand, UnpackNormal them and
// go straight to the core; otherwise, out of line, Unpack them (UnpackPair for two), answer
// NaNs and unsupported encodings with NaNResult, the invalid cases with DefaultNaN,
// infinities and zeros by the operation's rules, and the rest (denormals) by the same core.
// The core forms the exact or sticky-rounded result as an Unpacked and returns
// RoundToExtended of it, whose common case (normalized, in range) is inline.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "base/wide_integer.h"
#include "soft/soft_environment.h"

namespace torvanix::soft {

// The bit of an Unpacked significand that holds the leading 1 of a normalized value.
inline constexpr int kLeadingBit = 127;
// The unbiased exponents of the smallest and the largest normal 80-bit value.
inline constexpr int kMinNormalExponent = 1 - ExtendedFormat::kBias;  // -16382
inline constexpr int kMaxNormalExponent = ExtendedFormat::kBias;      // 16383
// One half of the last kept bit, as the 64 guard bits below it hold it: bit 63 of the low word.
inline constexpr std::uint64_t kGuardHalf = 0x8000000000000000;

// What an 80-bit encoding holds, by its exponent field and integer bit:
//   Zero            exponent 0, significand 0
//   Denormal        exponent 0, integer bit 0, fraction non-zero
//   PseudoDenormal  exponent 0, integer bit 1: read as if the exponent were 1, as the x87 does
//   Normal          exponent 1 to 7FFE, integer bit 1
//   Infinity        exponent 7FFF, significand 8000000000000000
//   NaN             exponent 7FFF, integer bit 1, fraction non-zero (quiet when bit 62 is set)
//   Unsupported     an unnormal (exponent 1 to 7FFE, integer bit 0), a pseudo-infinity or a
//                   pseudo-NaN (exponent 7FFF, integer bit 0): an invalid operand since the 387
enum class ExtendedClass : std::uint8_t {
  Zero,
  Denormal,
  PseudoDenormal,
  Normal,
  Infinity,
  NaN,
  Unsupported
};

// A value taken apart; see the top of this file for what the fields mean.
struct Unpacked {
  bool negative = false;
  int exponent = 0;
  UInt128 significand;
  bool sticky = false;
};

// An operand as Unpack gives it: its class, and for Zero, Denormal, PseudoDenormal and
// Normal its value with the significand normalized (leading 1 at bit 127; 0 for a zero).
// For the other classes only value.negative is meaningful.
struct Operand {
  ExtendedClass kind = ExtendedClass::Zero;
  Unpacked value;
};

// Returns the class of an 80-bit encoding.
constexpr ExtendedClass Classify(ExtendedBits x) {
  const int biasedExponent = x.signExponent & ExtendedFormat::kExponentMask;
  const bool integerBit = (x.significand & ExtendedFormat::kIntegerBit) != 0;
  if (biasedExponent == 0) {
    if (integerBit) return ExtendedClass::PseudoDenormal;
    return x.significand == 0 ? ExtendedClass::Zero : ExtendedClass::Denormal;
  }
  if (!integerBit) return ExtendedClass::Unsupported;
  if (biasedExponent != ExtendedFormat::kExponentAllOnes) return ExtendedClass::Normal;
  return x.significand == ExtendedFormat::kIntegerBit ? ExtendedClass::Infinity
                                                      : ExtendedClass::NaN;
}

// True when x is a normal value: the operations' fast paths test this on the bits alone.
constexpr bool IsNormal(ExtendedBits x) {
  const int biasedExponent = x.signExponent & ExtendedFormat::kExponentMask;
  return static_cast<unsigned>(biasedExponent - 1) < ExtendedFormat::kExponentAllOnes - 1 &&
         (x.significand & ExtendedFormat::kIntegerBit) != 0;
}

// Returns a normal value taken apart: nothing to classify, nothing to normalize.
inline Unpacked UnpackNormal(ExtendedBits x) {
  return {(x.signExponent & ExtendedFormat::kSignBit) != 0,
          (x.signExponent & ExtendedFormat::kExponentMask) - ExtendedFormat::kBias,
          UInt128(x.significand, 0), false};
}

// Returns x classified and, when finite, taken apart exactly with a normalized significand.
inline Operand Unpack(ExtendedBits x) {
  Operand operand;
  operand.kind = Classify(x);
  operand.value.negative = (x.signExponent & ExtendedFormat::kSignBit) != 0;
  const int biasedExponent = x.signExponent & ExtendedFormat::kExponentMask;
  operand.value.exponent = biasedExponent - ExtendedFormat::kBias;
  operand.value.significand = UInt128(x.significand, 0);
  if (biasedExponent == 0 && x.significand != 0) {
    // Denormals and pseudo-denormals both scale by 2^(-16382 - 63), as exponent 1 does.
    const int shift = operand.value.significand.CountLeadingZeros();
    operand.value.significand <<= shift;
    operand.value.exponent = kMinNormalExponent - shift;
  }
  return operand;
}

// Returns the 80-bit encoding of an infinity or a zero of the given sign.
constexpr ExtendedBits Infinity(bool negative) {
  return {ExtendedFormat::kIntegerBit,
          static_cast<std::uint16_t>((negative ? ExtendedFormat::kSignBit : 0) |
                                     ExtendedFormat::kExponentAllOnes)};
}
constexpr ExtendedBits Zero(bool negative) {
  return {0, static_cast<std::uint16_t>(negative ? ExtendedFormat::kSignBit : 0)};
}
// The default NaN every invalid operation gives: sign set, quiet bit only (FFFF C000...0).
constexpr ExtendedBits DefaultNaN() {
  return {ExtendedFormat::kIntegerBit | ExtendedFormat::kQuietBit, 0xFFFF};
}
// Returns a NaN with its quiet bit set, sign and payload kept.
constexpr ExtendedBits QuietNaN(ExtendedBits nan) {
  return {nan.significand | ExtendedFormat::kQuietBit, nan.signExponent};
}

// Returns the NaN result of an operation with NaN operands, as the x87 picks it:
// of two NaNs the one whose raw significand is larger (so a quiet one beats a signalling
// one), on equal significands the positive one; the pick is quieted. Either operand may be
// a non-NaN, which then never wins. At least one operand must be a NaN.
ExtendedBits PropagateNaN(ExtendedBits a, ExtendedBits b);

// True for the classes that make the result a NaN whatever the operation: NaNs and
// unsupported encodings.
constexpr bool IsNaNOrUnsupported(ExtendedClass kind) {
  return kind >= ExtendedClass::NaN;
}

// Returns the result of an operation one of whose operands is a NaN or unsupported: an
// unsupported encoding on either side is an invalid operand and gives the default NaN even
// beside a NaN; otherwise the NaN pick of the two.
inline ExtendedBits NaNResult(ExtendedBits a, ExtendedClass aKind, ExtendedBits b,
                              ExtendedClass bKind) {
  if (aKind == ExtendedClass::Unsupported || bKind == ExtendedClass::Unsupported) {
    return DefaultNaN();
  }
  return PropagateNaN(a, b);
}
// The same for an operation of one operand.
inline ExtendedBits NaNResult(ExtendedBits x, ExtendedClass kind) {
  return kind == ExtendedClass::Unsupported ? DefaultNaN() : QuietNaN(x);
}

// True for the classes that raise DE as an operand: denormals of both kinds.
constexpr bool IsDenormalClass(ExtendedClass kind) {
  return kind == ExtendedClass::Denormal || kind == ExtendedClass::PseudoDenormal;
}

// True for a NaN whose quiet bit is clear.
constexpr bool IsSignalling(ExtendedBits x, ExtendedClass kind) {
  return kind == ExtendedClass::NaN && (x.significand & ExtendedFormat::kQuietBit) == 0;
}

// Raises what an operand of one of these classes raises before any arithmetic: IE for a
// signalling NaN or an unsupported encoding, nothing for a quiet NaN.
constexpr void RaiseForNaN(ExtendedBits x, ExtendedClass kind, Environment& env) {
  if (kind == ExtendedClass::Unsupported || IsSignalling(x, kind)) env.Raise(StatusWord::kInvalid);
}

// Two operands unpacked for the special cases of an operation, with which of them is
// infinite and which is zero; those four tell nothing once either is a NaN or unsupported.
struct UnpackedPair {
  Operand left;
  Operand right;
  bool leftInfinite = false;
  bool rightInfinite = false;
  bool leftZero = false;
  bool rightZero = false;

  // True when the result is a NaN whatever the operation: the pair's NaNResult.
  constexpr bool HasNaN() const {
    return IsNaNOrUnsupported(left.kind) || IsNaNOrUnsupported(right.kind);
  }
  // The sign of the pair's product or quotient.
  constexpr bool SignsDiffer() const { return left.value.negative != right.value.negative; }
};

// Returns a and b unpacked and classified, a on the left.
inline UnpackedPair UnpackPair(ExtendedBits a, ExtendedBits b) {
  UnpackedPair pair{Unpack(a), Unpack(b)};
  pair.leftInfinite = pair.left.kind == ExtendedClass::Infinity;
  pair.rightInfinite = pair.right.kind == ExtendedClass::Infinity;
  pair.leftZero = pair.left.kind == ExtendedClass::Zero;
  pair.rightZero = pair.right.kind == ExtendedClass::Zero;
  return pair;
}

// The result of an operation on a and b whose pair HasNaN.
inline ExtendedBits NaNResult(ExtendedBits a, ExtendedBits b, const UnpackedPair& pair) {
  return NaNResult(a, pair.left.kind, b, pair.right.kind);
}
// The same, raising IE for a signalling NaN or an unsupported encoding.
inline ExtendedBits NaNResult(ExtendedBits a, ExtendedBits b, const UnpackedPair& pair,
                              Environment& env) {
  RaiseForNaN(a, pair.left.kind, env);
  RaiseForNaN(b, pair.right.kind, env);
  return NaNResult(a, pair.left.kind, b, pair.right.kind);
}
// Raises DE when either of the pair is a denormal: after the NaN and invalid cases, which
// leave DE unraised.
inline void RaiseForDenormals(const UnpackedPair& pair, Environment& env) {
  if (IsDenormalClass(pair.left.kind) || IsDenormalClass(pair.right.kind)) {
    env.Raise(StatusWord::kDenormal);
  }
}
// Returns the default NaN of an invalid operation, raising IE.
inline ExtendedBits Invalid(Environment& env) {
  env.Raise(StatusWord::kInvalid);
  return DefaultNaN();
}

// The out-of-line part of RoundToExtended: significands not normalized, and results
// beyond or below the normal range.
ExtendedBits RoundToExtendedSlowly(const Unpacked& value);

// Returns value rounded to 64 bits, to nearest with ties to even, as the reset x87 rounds
// every result: beyond the largest finite value an infinity of the sign; below the normal
// range a denormal (or zero, or the smallest normal when rounding carries into it),
// rounded once at its own position, as the x87 with underflow masked gives it.
// The significand need not be normalized; when sticky is set its leading 1 must be at
// bit 64 or above, so that the sticky bits lie wholly below the rounding position. A zero
// significand gives a zero of the sign.
inline ExtendedBits RoundToExtended(const Unpacked& value) {
  // The common case inline: normalized, and a normal result.
  std::uint64_t kept = value.significand.High();
  int exponent = value.exponent;
  if ((kept & ExtendedFormat::kIntegerBit) == 0 || exponent < kMinNormalExponent ||
      exponent > kMaxNormalExponent) {
    return RoundToExtendedSlowly(value);
  }
  // Nearest even on the low 64 bits and sticky; a carry out is 2^64 = 1.0 x 2.
  const std::uint64_t dropped = value.significand.Low();
  if (dropped > kGuardHalf || (dropped == kGuardHalf && (value.sticky || (kept & 1) != 0))) {
    if (++kept == 0) {
      kept = ExtendedFormat::kIntegerBit;
      if (++exponent > kMaxNormalExponent) return Infinity(value.negative);
    }
  }
  return {kept, static_cast<std::uint16_t>((value.negative ? ExtendedFormat::kSignBit : 0) |
                                           (exponent + ExtendedFormat::kBias))};
}

// The limits of a rounding: the significand bits kept and the exponents of the least and
// the largest normal value of the format rounded to.
struct RoundingLimits {
  int bits;
  int minExponent;
  int maxExponent;
};
// A magnitude rounded within such limits: field holds the kept bits from bit 63 down (bit 63
// set for a normal value); a denormal has exponent minExponent and bit 63 clear, a zero a
// zero field. Beyond the range: overflow, and an infinity or the largest value.
struct RoundedMagnitude {
  bool negative = false;
  int exponent = 0;
  std::uint64_t field = 0;
  bool overflow = false;
  bool infinite = false;
};
// Returns value rounded within limits in env's rounding direction, raising PE when inexact,
// C1 when the magnitude was rounded up, OE and UE as the masked x87 does (UE for a result
// tiny after rounding, and inexact). Below the normal range the result keeps the bit places
// a normal value of that precision keeps, as the x87 rounds a denormal under precision
// control. The significand need not be normalized; sticky as for RoundToExtended.
RoundedMagnitude RoundMagnitude(const Unpacked& value, const RoundingLimits& limits,
                                Environment& env);

// Returns value rounded as the x87 rounds under env's control word: to bits significand bits
// (24, 53 or 64) in env's rounding direction, beyond the range an infinity or the largest
// value of that precision, below it a denormal that keeps the same bit places. Raises PE when
// inexact, C1 when the magnitude was rounded up, OE and UE as the masked x87 does (UE for a
// result tiny after rounding, and inexact). The significand need not be normalized; sticky
// as for RoundToExtended.
ExtendedBits RoundUnderControl(const Unpacked& value, int bits, Environment& env);
// The same at env's precision control.
ExtendedBits RoundUnderControl(const Unpacked& value, Environment& env);

}  // namespace torvanix::soft
