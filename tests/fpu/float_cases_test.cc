// The edge-case table run through every unit, compared bit for bit.
#include "fpu/float_cases.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstdio>
#include <string>

#include "support/float_units.h"

namespace torvanix {
namespace {

std::string Hex(std::uint64_t bits, Precision type) {
  char text[24];
  std::snprintf(text, sizeof text, type == Precision::Single ? "%08llX" : "%016llX",
                static_cast<unsigned long long>(bits));
  return text;
}

void ExpectEveryCaseMatches() {
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    for (const FloatCase& c : FloatEdgeCases()) {
      const std::uint64_t result = EvaluateFloatCase(*unit, c);
      EXPECT_EQ(Hex(result, c.type), Hex(c.expected, c.type))
          << UnitName(unit->kind) << ": " << c.name
          << (c.type == Precision::Single ? " (Single)" : " (Double)");
    }
  }
}

TEST(FloatCasesTest, EveryEdgeCaseGivesItsBitPattern) {
  ExpectEveryCaseMatches();
}

// The reset at the start of each operation discards whatever rounding mode the caller left;
// the software unit never reads the host's mode at all.
TEST(FloatCasesTest, NoRoundingModeCarriesIntoAnOperation) {
  for (int mode : {FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(std::fesetround(mode), 0);
    ExpectEveryCaseMatches();
    // Each operation leaves the unit in its reset state, round to nearest again; restore the
    // SSE side as well.
    std::fesetround(FE_TONEAREST);
  }
}

}  // namespace
}  // namespace torvanix
