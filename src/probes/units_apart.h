// How far apart two results of the same instruction lie, in units in the last place.
#pragma once

#include <cstdint>

#include "base/ieee.h"
#include "probes/instruction_probe.h"

namespace torvanix {

// Further apart than any count: different NaNs, infinities, signs of zero or forms.
inline constexpr std::uint64_t kFarApart = ~std::uint64_t{0};

// Returns how many 80-bit values lie between a and b plus one: 0 for the same pattern, 1
// for neighbours (across a binade too). Patterns that differ but are not both finite, or
// are equal in value only (+0 and -0, two encodings of one denormal), are kFarApart.
std::uint64_t UnitsApart(ExtendedBits a, ExtendedBits b);

// Returns how far apart two results of form with the same status lie: 80-bit values or
// binary32 and binary64 patterns in units, a pair by its further value; every other form,
// and results of different status, are 0 when equal and kFarApart otherwise.
std::uint64_t ResultsApart(ResultForm form, const ProbeResult& a, const ProbeResult& b);

}  // namespace torvanix
