#include "operands/operand_draws.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "base/ieee.h"
#include "base/x87_constants.h"
#include "soft/soft_extended.h"

namespace torvanix {

namespace {

// Returns a positive integer below 2^64 exactly as an 80-bit value.
ExtendedBits ExtendedOfInteger(std::uint64_t magnitude) {
  assert(magnitude != 0);
  const int leadingZeros = std::countl_zero(magnitude);
  return {magnitude << leadingZeros,
          static_cast<std::uint16_t>(ExtendedFormat::kBias + 63 - leadingZeros)};
}

}  // namespace

OperandDraws::OperandDraws(Precision type, RandomBits& random) : type_(type), random_(random) {
  const bool single = type == Precision::Single;
  fractionBits_ = single ? SingleFormat::kFractionBits : DoubleFormat::kFractionBits;
  bias_ = single ? SingleFormat::kBias : DoubleFormat::kBias;
  maxExponent_ = bias_;
  signBit_ = single ? SingleFormat::kSignBit : DoubleFormat::kSignBit;
  magnitudeMask_ = signBit_ - 1;
  infinity_ = single ? SingleFormat::kPositiveInfinity : DoubleFormat::kPositiveInfinity;
}

std::uint64_t OperandDraws::AnyPattern() {
  return random_.Next() & (signBit_ | magnitudeMask_);
}

std::uint64_t OperandDraws::InBinades(int low, int high) {
  // A range wholly outside the normal one shrinks to its nearest end.
  const int clampedLow = std::clamp(low, 1 - bias_, maxExponent_);
  const int exponent = random_.Between(clampedLow, std::clamp(high, clampedLow, maxExponent_));
  const auto biased = static_cast<std::uint64_t>(exponent + bias_);
  const std::uint64_t fraction = random_.Next() & ((std::uint64_t{1} << fractionBits_) - 1);
  const std::uint64_t sign = (random_.Next() & 1) != 0 ? signBit_ : 0;
  return sign | (biased << fractionBits_) | fraction;
}

std::uint64_t OperandDraws::Subnormal() {
  const std::uint64_t fraction = random_.Next() & ((std::uint64_t{1} << fractionBits_) - 1);
  const std::uint64_t sign = (random_.Next() & 1) != 0 ? signBit_ : 0;
  return sign | (fraction == 0 ? 1 : fraction);
}

std::uint64_t OperandDraws::Special() {
  const std::uint64_t hiddenBit = std::uint64_t{1} << fractionBits_;
  const std::uint64_t quietNaN = infinity_ | (hiddenBit >> 1);
  const std::uint64_t magnitudes[] = {0,          infinity_, 1, hiddenBit, infinity_ - 1,
                                      Integer(1), quietNaN};
  const std::uint64_t sign = (random_.Next() & 1) != 0 ? signBit_ : 0;
  return sign | magnitudes[random_.Below(std::size(magnitudes))];
}

std::uint64_t OperandDraws::Near(std::uint64_t pattern, int spreadBits) {
  assert(spreadBits >= 0 && spreadBits < 62);
  const std::uint64_t sign = pattern & signBit_;
  const auto largestFinite = static_cast<std::int64_t>(infinity_ - 1);
  const auto magnitude =
      std::min(static_cast<std::int64_t>(pattern & magnitudeMask_), largestFinite);
  const std::int64_t spread = std::int64_t{1} << spreadBits;
  const std::int64_t offset = static_cast<std::int64_t>(random_.Below(2 * spread + 1)) - spread;
  return sign |
         static_cast<std::uint64_t>(std::clamp<std::int64_t>(magnitude + offset, 0, largestFinite));
}

std::uint64_t OperandDraws::Integer(std::int64_t value) const {
  if (value == 0) return 0;
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const int exponent = 63 - std::countl_zero(magnitude);
  const int shift = exponent - fractionBits_;  // above 0: low bits that must be zero
  assert(shift <= 0 || (magnitude & ((std::uint64_t{1} << shift) - 1)) == 0);
  const auto biased = static_cast<std::uint64_t>(exponent + bias_);
  const std::uint64_t aligned = shift > 0 ? magnitude >> shift : magnitude << -shift;
  const std::uint64_t fraction = aligned & ((std::uint64_t{1} << fractionBits_) - 1);
  return (value < 0 ? signBit_ : 0) | (biased << fractionBits_) | fraction;
}

std::uint64_t OperandDraws::NearMultipleOfHalfPi(int maxBits) {
  assert(maxBits >= 0 && maxBits < 63);
  const std::uint64_t k = 1 + random_.Below(std::uint64_t{1} << maxBits);
  const ExtendedBits product = soft::Multiply(ExtendedOfInteger(k), kHalfPi64);
  const std::uint64_t nearest =
      type_ == Precision::Single ? soft::StoreSingle(product) : soft::StoreDouble(product);
  const std::uint64_t moved = Near(nearest, random_.Between(0, 6));
  return (random_.Next() & 1) != 0 ? Negated(moved) : moved;
}

std::uint64_t OperandDraws::ExponentReaching(std::uint64_t x, int limit) {
  const ExtendedBits base = type_ == Precision::Single
                                ? soft::LoadSingle(static_cast<std::uint32_t>(x))
                                : soft::LoadDouble(x);
  const ExtendedBits log2Base = soft::YLog2X(soft::LoadOne(), base);
  ExtendedBits target = ExtendedOfInteger(static_cast<std::uint64_t>(limit < 0 ? -limit : limit));
  if (limit < 0) target = soft::ChangeSign(target);
  const ExtendedBits y = soft::Divide(target, log2Base);
  const std::uint64_t nearest =
      type_ == Precision::Single ? soft::StoreSingle(y) : soft::StoreDouble(y);
  return Near(nearest, random_.Between(0, 4));
}

std::uint64_t OperandDraws::Negated(std::uint64_t pattern) const {
  return pattern ^ signBit_;
}

std::uint64_t OperandDraws::Positive(std::uint64_t pattern) const {
  return pattern & ~signBit_;
}

}  // namespace torvanix
