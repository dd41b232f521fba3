// The integer rounding of numeric entry, done on the bit pattern so that every machine stores
// the same bits whatever its own conversions do.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

// Returns significand as a Double: rounded to 56 significant bits (to nearest, ties to
// even), then cut to 53 bits by dropping the lowest ones, with no second rounding.
Double SignificandToDouble(std::uint64_t significand);

}  // namespace torvanix
