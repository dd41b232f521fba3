// The software unit's table, and the choice between the units.
#include "fpu/float_unit.h"

#include <cassert>

#include "fpu/float_unit_table.h"

namespace torvanix {

const FloatUnit& SoftwareFloatUnit() {
  static constexpr FloatUnit unit = unit_table::TableOf<SoftwareUnit>(UnitKind::Software);
  return unit;
}

const FloatUnit& FloatUnitOf([[maybe_unused]] UnitKind kind) {
  assert(kHasHardwareUnit || kind == UnitKind::Software);
#if TORVANIX_HAS_X87
  if (kind == UnitKind::Hardware) return X87FloatUnit();
#endif
  return SoftwareFloatUnit();
}

}  // namespace torvanix
