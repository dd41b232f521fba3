// The units a test runs on: every unit of the build for the tests of the operations, and
// one chosen unit for the tests that drive the program.
#pragma once

#include <cstdlib>
#include <string_view>
#include <vector>

#include "fpu/float_unit.h"

namespace torvanix::testing {

// Returns every unit of the build: the x87 where there is one, then the software unit.
inline std::vector<const FloatUnit*> AllFloatUnits() {
  std::vector<const FloatUnit*> units;
  if constexpr (kHasHardwareUnit) units.push_back(&FloatUnitOf(UnitKind::Hardware));
  units.push_back(&SoftwareFloatUnit());
  return units;
}

// Returns the unit the program's tests run with: the software unit when TORVANIX_TEST_UNIT
// is "software" (the second run of the screen tests registers them so), else the default.
inline const FloatUnit& TestFloatUnit() {
  const char* chosen = std::getenv("TORVANIX_TEST_UNIT");
  if (chosen != nullptr && std::string_view(chosen) == "software") return SoftwareFloatUnit();
  return FloatUnitOf(kDefaultUnit);
}

}  // namespace torvanix::testing
