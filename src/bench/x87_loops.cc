// The timed loops on the x87: the one file of bench/ with x87 instructions.
#include "bench/timed_loops.h"

#if TORVANIX_HAS_X87

namespace torvanix {

const std::array<UnitLoops, 12>& X87Loops() {
  static constexpr std::array<UnitLoops, 12> loops = LoopsOf<X87Unit>();
  return loops;
}

}  // namespace torvanix
#endif
