// The two integer roundings of numeric entry, done on the bit patterns so that every
// machine stores the same bits whatever its own conversions do.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

// Returns significand as a Double: rounded to 56 significant bits (to nearest, ties to
// even), then cut to 53 bits by dropping the lowest ones, with no second rounding.
Double SignificandToDouble(std::uint64_t significand);

// Returns value rounded to the nearest Single (ties to even); beyond the range of a
// Single an infinity of its sign, below it a subnormal or a zero of its sign.
Single RoundToSingle(Double value);

}  // namespace torvanix
