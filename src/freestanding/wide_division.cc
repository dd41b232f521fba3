#include "freestanding/wide_division.h"

#include <bit>
#include <cassert>

namespace torvanix {

std::uint64_t DivideWide(std::uint64_t dividend, std::uint64_t divisor, std::uint64_t& remainder) {
  assert(divisor != 0);
  // Step 1: both in 32 bits, one division of the processor's.
  if ((dividend >> 32) == 0 && (divisor >> 32) == 0) {
    const auto n = static_cast<std::uint32_t>(dividend), d = static_cast<std::uint32_t>(divisor);
    remainder = n % d;
    return n / d;
  }
  if (divisor > dividend) {
    remainder = dividend;
    return 0;
  }
  // Step 2: the divisor shifted up under the dividend's top bit, then a quotient bit a step.
  const int shift = std::countl_zero(divisor) - std::countl_zero(dividend);
  std::uint64_t shifted = divisor << shift;
  std::uint64_t quotient = 0;
  for (int step = 0; step <= shift; ++step) {
    quotient <<= 1;
    if (dividend >= shifted) {
      dividend -= shifted;
      quotient |= 1;
    }
    shifted >>= 1;
  }
  remainder = dividend;
  return quotient;
}

}  // namespace torvanix
