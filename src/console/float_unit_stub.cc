#include "console/float_unit.h"

namespace torvanix {

// Placeholder until the x87 operations land: a table of null entries.
const FloatUnit& X87FloatUnit() {
  static const FloatUnit unit{};
  return unit;
}

}  // namespace torvanix
