// A loop's time per repetition, the same bits on every target.
#pragma once

#include <cstdint>

#include "base/types.h"

namespace torvanix {

// Returns elapsed / repetitions rounded once to the nearest Double, ties to even: what one
// correctly rounded division gives. Worked out in integers, because an i386 build divides on
// the x87, which rounds to 64 bits before the store rounds to 53 and so now and then ends
// one unit away. elapsed is at least 0 and repetitions above 0.
Double NanosecondsPerRepetition(std::int64_t elapsed, std::int64_t repetitions);

}  // namespace torvanix
