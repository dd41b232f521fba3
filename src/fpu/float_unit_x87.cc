// The x87's table of operations.
#include "fpu/float_unit.h"

// Only where there is an x87 to drive.
#if TORVANIX_HAS_X87
#include "fpu/float_unit_table.h"

namespace torvanix {

const FloatUnit& X87FloatUnit() {
  static constexpr FloatUnit unit = unit_table::TableOf<X87Unit>(UnitKind::Hardware);
  return unit;
}

}  // namespace torvanix
#endif
