// The checks' references against the edge-case table, and the tolerance against each check's
// miss limit, so that a changed reference, limit or tolerance is caught.
#include "selftest/self_test_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "support/float_units.h"

namespace torvanix {
namespace {

// Returns how many units in the last place a lies from b, two Doubles of the same sign.
std::int64_t UnitsApart(std::uint64_t a, std::uint64_t b) {
  return a > b ? static_cast<std::int64_t>(a - b) : static_cast<std::int64_t>(b - a);
}

// Returns the expected pattern of the edge case with the check's operation and operands.
std::optional<std::uint64_t> EdgeCaseResult(const SelfTestCheck& check) {
  for (const FloatCase& c : FloatEdgeCases()) {
    if (c.operation == check.operation && c.type == Precision::Double && c.a == check.argument &&
        c.b == check.exponent) {
      return c.expected;
    }
  }
  return std::nullopt;
}

TEST(SelfTestChecksTest, EachReferenceLiesWithinItsMissLimitOfItsEdgeCase) {
  for (const SelfTestCheck& check : SelfTestChecks()) {
    const std::optional<std::uint64_t> expected = EdgeCaseResult(check);
    ASSERT_TRUE(expected.has_value()) << check.name << " has no edge case";
    EXPECT_LE(UnitsApart(check.reference, *expected), check.missLimit) << check.name;
  }
}

// A unit whose every function of the checks gives the pattern in gGivenBits.
std::uint64_t gGivenBits = 0;
Double GivenUnary(const Double&) {
  return DoubleFromBits(gGivenBits);
}
Double GivenBinary(const Double&, const Double&) {
  return DoubleFromBits(gGivenBits);
}
FloatUnit GivingUnit() {
  FloatUnit unit = testing::TestFloatUnit();
  unit.SineDouble = unit.CosineDouble = unit.TangentDouble = unit.ArctangentDouble = GivenUnary;
  unit.NaturalLogDouble = unit.ExponentialDouble = GivenUnary;
  unit.PowerDouble = GivenBinary;
  return unit;
}

// Misses by the limit pass on either side of the reference; one unit more fails.
TEST(SelfTestChecksTest, TheToleranceLetsEachCheckMissByItsLimitAndNoMore) {
  const FloatUnit unit = GivingUnit();
  const Double tolerance = DoubleFromBits(kSelfTestToleranceBits);
  for (const SelfTestCheck& check : SelfTestChecks()) {
    const auto limit = static_cast<std::uint64_t>(check.missLimit);
    struct Miss {
      std::uint64_t bits;
      bool passes;
    };
    const Miss misses[] = {{check.reference + limit, true},
                           {check.reference - limit, true},
                           {check.reference + limit + 1, false},
                           {check.reference - limit - 1, false}};
    for (const Miss& miss : misses) {
      gGivenBits = miss.bits;
      const SelfTestOutcome outcome = JudgeSelfTestCheck(unit, check, tolerance);
      EXPECT_EQ(DoubleBits(outcome.value), miss.bits) << check.name;
      EXPECT_EQ(outcome.passed, miss.passes) << check.name << std::hex << " given " << miss.bits;
    }
  }
}

}  // namespace
}  // namespace torvanix
