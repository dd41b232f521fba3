// The time of day as the eight-character text HH:MM:SS, rounded to the nearest second.
#pragma once

#include "base/types.h"
#include "screen/clocks.h"

namespace torvanix {

// Returns the text of one clock reading, rounded to the second; 23:59:59.50 gives 24:00:00.
String TimeOfDayText(const ClockReading& reading);
// Reads the clock once and returns its text.
String TimeOfDayText(Clock& clock);

}  // namespace torvanix
