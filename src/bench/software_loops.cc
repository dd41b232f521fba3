// The timed loops on the software unit.
#include "bench/timed_loops.h"

namespace torvanix {

const std::array<UnitLoops, 12>& SoftwareLoops() {
  static constexpr std::array<UnitLoops, 12> loops = LoopsOf<SoftwareUnit>();
  return loops;
}

}  // namespace torvanix
