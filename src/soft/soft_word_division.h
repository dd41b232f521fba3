// Division by one word without a divide instruction: the reciprocal of a normalized word from
// a table of 256 and three Newton-like steps, all in word products, and the division of two
// words by one with it (Moller and Granlund, "Improved division by invariant integers", 2011).
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "base/wide_integer.h"

namespace torvanix::soft {

// floor((2^19 - 3 x 2^8) / i) for i from 256 to 511 (a divisor's top nine bits): the first
// 11-bit approximation of the reciprocal, computed here.
inline constexpr std::array<std::uint16_t, 256> kReciprocalSeeds = [] {
  std::array<std::uint16_t, 256> seeds{};
  for (std::uint32_t i = 0; i < seeds.size(); ++i) {
    seeds[i] = static_cast<std::uint16_t>(((std::uint32_t{1} << 19) - 3 * 256) / (256 + i));
  }
  return seeds;
}();

// Returns floor((2^128 - 1) / d) - 2^64 for d from 2^63 up, exactly: 11 bits from the table,
// then about 21, 34 and 64 from the steps, and a last correction that makes it exact (the
// tests check it against the 128-bit division).
constexpr std::uint64_t ReciprocalWord(std::uint64_t d) {
  assert(d >> 63 == 1);
  // Step 1: the divisor's pieces: its top 9 and 40 bits (the latter rounded up), half of it
  // rounded up, and its low bit.
  const std::uint64_t d0 = d & 1;
  const std::uint64_t d9 = d >> 55;
  const std::uint64_t d40 = (d >> 24) + 1;
  const std::uint64_t d63 = (d >> 1) + d0;
  // Step 2: the table's 11 bits, and two steps on the top 40 bits to 34.
  const std::uint64_t v0 = kReciprocalSeeds[d9 - 256];
  const std::uint64_t v1 = (v0 << 11) - ((v0 * v0 * d40) >> 40) - 1;
  const std::uint64_t v2 = (v1 << 13) + ((v1 * ((std::uint64_t{1} << 60) - v1 * d40)) >> 47);
  // Step 3: one step on all of d, from the error e = 2^96 - v2 d63 + floor(v2 / 2) d0, which
  // fits a word.
  const std::uint64_t e = ((v2 >> 1) & (0 - d0)) - v2 * d63;
  const std::uint64_t v3 = (v2 << 31) + (UInt128::MultiplyFull(v2, e).High() >> 1);
  // Step 4: v3 is the reciprocal or one below it: v4 = v3 - floor((v3 + 2^64 + 1) d / 2^64).
  const UInt128 product = UInt128::MultiplyFull(v3, d) + UInt128(d);
  return v3 - product.High() - d;
}

// Returns the quotient of high:low by d (from 2^63 up) and its remainder, from d's
// reciprocal v: high must be below d, so that the quotient fits a word. The estimate
// q = floor((v high + high:low) / 2^64) + 1 is within one of the quotient; the remainder it
// leaves, against the estimate's low word and against d, says which way.
constexpr std::uint64_t DivideByReciprocal(std::uint64_t high, std::uint64_t low, std::uint64_t d,
                                           std::uint64_t v, std::uint64_t& remainder) {
  assert(d >> 63 == 1 && high < d);
  const UInt128 estimate = UInt128::MultiplyFull(v, high) + UInt128(high, low);
  std::uint64_t quotient = estimate.High() + 1;
  std::uint64_t rest = low - quotient * d;
  if (rest > estimate.Low()) {  // one too far: the rest wrapped below zero
    --quotient;
    rest += d;
  }
  if (rest >= d) [[unlikely]] {
    ++quotient;
    rest -= d;
  }
  remainder = rest;
  return quotient;
}

}  // namespace torvanix::soft
