// The local time of day read from the operating system.
#pragma once

#include "screen/clocks.h"

namespace torvanix {

class SystemClock final : public Clock {
 public:
  // Returns the local time of day from one clock reading, truncated to hundredths.
  ClockReading ReadTimeOfDay() override;
};

}  // namespace torvanix
