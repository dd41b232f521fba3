// The reset forms of FLD and FSTP of Single and Double inline on their common path: a normal
// pattern widened, a normal value within the format's normal range rounded to it; every
// other operand goes out of line, to the instruction's whole body. Only soft_extended.h
// includes this file, after its declarations.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "soft/soft_common_path.h"
#include "soft/soft_round.h"

namespace torvanix::soft {

// The instructions' whole bodies, for what the common path leaves.
ExtendedBits LoadSingleSlowly(std::uint32_t bits);
ExtendedBits LoadDoubleSlowly(std::uint64_t bits);
std::uint32_t StoreSingleSlowly(ExtendedBits x);
std::uint64_t StoreDoubleSlowly(ExtendedBits x);

namespace common_path {

// Returns a binary format's normal pattern widened: the hidden bit made explicit, the
// exponent rebiased; any other pattern from slowly.
template <typename Format, typename Bits = typename Format::Bits>
inline ExtendedBits Widen(Bits bits, ExtendedBits (*slowly)(Bits)) {
  constexpr int kFractionShift = 63 - Format::kFractionBits;  // the fraction to below bit 63
  const int biased = static_cast<int>((bits & Format::kExponentField) >> Format::kFractionBits);
  if (static_cast<unsigned>(biased - 1) >= Format::kExponentAllOnes - 1) [[unlikely]] {
    return slowly(bits);
  }
  const std::uint16_t sign = (bits & Format::kSignBit) != 0 ? ExtendedFormat::kSignBit : 0;
  return {ExtendedFormat::kIntegerBit |
              (static_cast<std::uint64_t>(bits & Format::kFractionMask) << kFractionShift),
          static_cast<std::uint16_t>(sign | (biased - Format::kBias + ExtendedFormat::kBias))};
}

// Returns a normal x within a binary format's normal range rounded to it, to nearest even;
// anything else from slowly. The rounded significand keeps its hidden bit and goes onto the
// exponent field one below the true one, so that a carry out of it raises the exponent, and
// one out of the largest finite value gives the infinity's pattern.
template <typename Format, typename Bits = typename Format::Bits>
inline Bits Narrow(ExtendedBits x, Bits (*slowly)(ExtendedBits)) {
  constexpr int kDroppedBits = 63 - Format::kFractionBits;
  const int exponent = BiasedExponent(x) - ExtendedFormat::kBias;
  if (!IsNormal(x) || exponent < 1 - Format::kBias || exponent > Format::kBias) [[unlikely]] {
    return slowly(x);
  }
  const Bits rounded = static_cast<Bits>(ShiftRightRoundingToEven(x.significand, kDroppedBits));
  const Bits field = static_cast<Bits>(exponent + Format::kBias - 1) << Format::kFractionBits;
  return (SignOf(x) != 0 ? Format::kSignBit : 0) | (field + rounded);
}

}  // namespace common_path

inline ExtendedBits LoadSingle(std::uint32_t bits) {
  return common_path::Widen<SingleFormat>(bits, LoadSingleSlowly);
}
inline ExtendedBits LoadDouble(std::uint64_t bits) {
  return common_path::Widen<DoubleFormat>(bits, LoadDoubleSlowly);
}
inline std::uint32_t StoreSingle(ExtendedBits x) {
  return common_path::Narrow<SingleFormat>(x, StoreSingleSlowly);
}
inline std::uint64_t StoreDouble(ExtendedBits x) {
  return common_path::Narrow<DoubleFormat>(x, StoreDoubleSlowly);
}

}  // namespace torvanix::soft
