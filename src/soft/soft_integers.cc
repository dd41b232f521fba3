// FILD, FIST, FISTP, FISTTP, FBLD and FBSTP: binary integers of 16, 32 and 64 bits and packed
// decimals of 18 digits, loaded exactly and stored rounded by the rounding control (FISTTP
// truncating whatever it says).
#include "base/x87_constants.h"
#include "soft/soft_extended.h"
#include "soft/soft_round.h"

namespace torvanix::soft {
namespace {

// A packed decimal: 18 digits in bytes 0 to 8, two to a byte, the low digit in the low
// nibble; bit 7 of byte 9 the sign. As an ExtendedBits it fills the significand and the sign
// and exponent word, byte for byte.
constexpr int kPackedDigits = 18;
constexpr std::uint64_t kPackedLimit = 1000000000000000000;  // 10^18: one digit too many

// Returns the integer magnitude x rounds to in the direction, or false when it is not
// finite or reaches limit; raises PE when inexact and C1 when rounded up in magnitude.
bool RoundToMagnitude(ExtendedBits x, Rounding rounding, std::uint64_t limit,
                      std::uint64_t& magnitude, Environment& env) {
  const Operand operand = Unpack(x);
  if (operand.kind == ExtendedClass::Zero) {
    magnitude = 0;
    return true;
  }
  if (operand.kind == ExtendedClass::NaN || operand.kind == ExtendedClass::Infinity ||
      operand.kind == ExtendedClass::Unsupported || operand.value.exponent >= 64) {
    return false;
  }
  Environment directed;
  directed.control = static_cast<std::uint16_t>(static_cast<unsigned>(rounding) << 10);
  const Operand whole = Unpack(RoundToInteger(x, directed));
  if (whole.kind == ExtendedClass::Zero) {
    magnitude = 0;
  } else {
    if (whole.value.exponent >= 64) return false;
    magnitude = whole.value.significand.High() >> (63 - whole.value.exponent);
    if (magnitude > limit) return false;
  }
  env.Raise(directed.raised & (StatusWord::kPrecision | StatusWord::kCondition1));
  return true;
}

// Returns digit number index (0 the lowest) of a packed decimal.
std::uint64_t PackedDigit(ExtendedBits packed, int index) {
  if (index < 16) return (packed.significand >> (4 * index)) & 0xF;
  return (packed.signExponent >> (4 * (index - 16))) & 0xF;
}

}  // namespace

ExtendedBits LoadInteger(std::int64_t value) {
  if (value == 0) return Zero(false);
  const bool negative = value < 0;
  const std::uint64_t magnitude =
      negative ? ~static_cast<std::uint64_t>(value) + 1 : static_cast<std::uint64_t>(value);
  return RoundToExtended({negative, kLeadingBit, UInt128(magnitude), false});
}

std::uint64_t StoreInteger(ExtendedBits x, int bits, bool truncating, Environment& env) {
  const std::uint64_t indefinite = std::uint64_t{1} << (bits - 1);  // 8000, 80000000, ...
  const bool negative = (x.signExponent & ExtendedFormat::kSignBit) != 0;
  // The most magnitude each sign takes: 2^(bits - 1) below zero, one less above.
  const std::uint64_t limit = negative ? indefinite : indefinite - 1;
  const Rounding rounding = truncating ? Rounding::TowardZero : env.RoundingMode();
  std::uint64_t magnitude = 0;
  Environment rounded = env;
  rounded.raised = 0;
  if (!RoundToMagnitude(x, rounding, limit, magnitude, rounded)) {
    env.Raise(StatusWord::kInvalid);
    return indefinite;
  }
  env.Raise(rounded.raised);
  const std::uint64_t mask = bits == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
  return (negative ? ~magnitude + 1 : magnitude) & mask;
}

ExtendedBits LoadPackedDecimal(ExtendedBits packed) {
  // Digit by digit from the top; a nibble above 9 counts as its value, as an AMD EPYC reads
  // it (the manuals leave such operands undefined).
  std::uint64_t value = 0;
  for (int digit = kPackedDigits - 1; digit >= 0; --digit) {
    value = value * 10 + PackedDigit(packed, digit);
  }
  const ExtendedBits loaded = LoadInteger(static_cast<std::int64_t>(value));
  const bool negative = (packed.signExponent & 0x8000) != 0;
  return negative ? ChangeSign(loaded) : loaded;
}

ExtendedBits StorePackedDecimal(ExtendedBits x, Environment& env) {
  std::uint64_t magnitude = 0;
  Environment rounded = env;
  rounded.raised = 0;
  if (!RoundToMagnitude(x, env.RoundingMode(), kPackedLimit - 1, magnitude, rounded)) {
    env.Raise(StatusWord::kInvalid);
    return kPackedIndefinite;
  }
  env.Raise(rounded.raised);
  std::uint64_t digits = 0;
  for (int digit = 0; digit < kPackedDigits - 2; ++digit, magnitude /= 10) {
    digits |= (magnitude % 10) << (4 * digit);
  }
  // Digits 16 and 17 are the low byte of the sign and exponent word.
  const std::uint16_t top =
      static_cast<std::uint16_t>((magnitude % 10) | (magnitude / 10 % 10) << 4);
  const std::uint16_t sign = (x.signExponent & ExtendedFormat::kSignBit) != 0 ? 0x8000 : 0;
  return {digits, static_cast<std::uint16_t>(sign | top)};
}

}  // namespace torvanix::soft
