#include "bench/per_repetition.h"

#include <bit>
#include <cassert>

#include "base/ieee.h"

namespace torvanix {

namespace {

constexpr int kKeptBits = DoubleFormat::kFractionBits + 1;  // the hidden bit too
// The kept bits, the rounding bit and one below it for whatever the division left over.
constexpr int kQuotientBits = kKeptBits + 2;

}  // namespace

Double NanosecondsPerRepetition(std::int64_t elapsed, std::int64_t repetitions) {
  assert(elapsed >= 0 && repetitions > 0);
  if (elapsed == 0) return 0.0;
  const auto divisor = static_cast<std::uint64_t>(repetitions);
  // Step 1: the integer quotient, then one bit after the point at a time until it holds
  // kQuotientBits significant bits. The remainder stays below the divisor, below 2 to the
  // 63, so doubling it cannot overflow.
  std::uint64_t quotient = static_cast<std::uint64_t>(elapsed) / divisor;
  std::uint64_t remainder = static_cast<std::uint64_t>(elapsed) % divisor;
  int fractionBits = 0;
  while (std::bit_width(quotient) < kQuotientBits) {
    remainder <<= 1;
    quotient <<= 1;
    if (remainder >= divisor) {
      remainder -= divisor;
      quotient |= 1;
    }
    ++fractionBits;
  }
  // Step 2: a remainder sets the lowest bit, which lies below the rounding bit: enough for
  // the rounding to see that the quotient is not exact.
  if (remainder != 0) quotient |= 1;
  // Step 3: round to the kept bits; a carry out makes a power of two, which loses nothing
  // by the shift back.
  const int dropped = std::bit_width(quotient) - kKeptBits;
  std::uint64_t significand = ShiftRightRoundingToEven(quotient, dropped);
  int exponent = kKeptBits - 1 + dropped - fractionBits;
  if (significand >> kKeptBits != 0) {
    significand >>= 1;
    ++exponent;
  }
  // Step 4: the pattern; the quotient of two 63-bit integers lies well within the normal range.
  const auto biasedExponent = static_cast<std::uint64_t>(exponent + DoubleFormat::kBias);
  return DoubleFromBits(biasedExponent << DoubleFormat::kFractionBits |
                        (significand & DoubleFormat::kFractionMask));
}

}  // namespace torvanix
