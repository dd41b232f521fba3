// Random operands on every unit against the host's own arithmetic, an independent unit:
// Single results are always the correctly rounded ones, Double results too except where the
// Extended value is a tie.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "fpu/float_unit.h"
#include "support/float_units.h"

namespace torvanix {
namespace {

constexpr int kSamples = 200000;

// Finite patterns over the whole range, with the second operand's exponent near the first's
// half of the time so that sums and differences cancel and align in every way.
template <typename Bits>
struct OperandSource {
  static constexpr int kSignificandBits = sizeof(Bits) == 4 ? 23 : 52;
  static constexpr Bits kExponentMask = sizeof(Bits) == 4 ? 0xFF : 0x7FF;

  std::mt19937_64 random{20240611};

  Bits Make(Bits exponent) {
    const Bits significand = static_cast<Bits>(random()) & ((Bits{1} << kSignificandBits) - 1);
    const Bits sign = static_cast<Bits>(random() & 1);
    return (sign << (sizeof(Bits) * 8 - 1)) | (exponent << kSignificandBits) | significand;
  }
  Bits AnyExponent() { return static_cast<Bits>(random() % kExponentMask); }  // no inf or NaN
  std::pair<Bits, Bits> Pair() {
    const Bits first = AnyExponent();
    if (random() & 1) return {Make(first), Make(AnyExponent())};
    const auto near =
        static_cast<std::int64_t>(first) + static_cast<std::int64_t>(random() % 81) - 40;
    const auto clamped = std::clamp<std::int64_t>(near, 0, kExponentMask - 1);
    return {Make(first), Make(static_cast<Bits>(clamped))};
  }
};

TEST(FloatRandomTest, SingleArithmeticAndRootAreCorrectlyRounded) {
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    SCOPED_TRACE(UnitName(unit->kind));
    OperandSource<std::uint32_t> source;
    for (int i = 0; i < kSamples; ++i) {
      const auto [aBits, bBits] = source.Pair();
      const Single a = SingleFromBits(aBits), b = SingleFromBits(bBits);
      const Single root = std::fabs(a);
      ASSERT_EQ(SingleBits(unit->AddSingle(a, b)), SingleBits(a + b)) << a << " + " << b;
      ASSERT_EQ(SingleBits(unit->SubtractSingle(a, b)), SingleBits(a - b)) << a << " - " << b;
      ASSERT_EQ(SingleBits(unit->MultiplySingle(a, b)), SingleBits(a * b)) << a << " * " << b;
      ASSERT_EQ(SingleBits(unit->DivideSingle(a, b)), SingleBits(a / b)) << a << " / " << b;
      ASSERT_EQ(SingleBits(unit->SquareRootSingle(root)), SingleBits(std::sqrt(root))) << root;
    }
  }
}

// True when the Extended value lies exactly halfway between two adjacent Doubles, the one
// place where rounding first to 64 bits and then to 53 can differ from rounding once.
bool IsDoubleTie(long double extended) {
  const Double nearest = static_cast<Double>(extended);
  if (static_cast<long double>(nearest) == extended || std::isinf(nearest)) return false;
  const bool above = extended > static_cast<long double>(nearest);
  const Double beyond = std::nextafter(nearest, above ? HUGE_VAL : -HUGE_VAL);
  return (static_cast<long double>(nearest) + static_cast<long double>(beyond)) / 2 == extended;
}

// The unit's Double result against SSE's: equal, or at a tie the even one of two neighbours.
::testing::AssertionResult MatchesSse(Double unit, Double sse, long double extended) {
  const std::uint64_t unitBits = DoubleBits(unit), sseBits = DoubleBits(sse);
  if (unitBits == sseBits) return ::testing::AssertionSuccess();
  const std::uint64_t apart = unitBits > sseBits ? unitBits - sseBits : sseBits - unitBits;
  if (IsDoubleTie(extended) && (unitBits & 1) == 0 && apart == 1) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hexfloat << "unit " << unit << ", SSE " << sse;
}

// The ties are found in the host's long double, which must be the 80-bit format for that.
TEST(FloatRandomTest, DoubleArithmeticAndRootMatchSseButAtExtendedTies) {
  if (std::numeric_limits<long double>::digits != 64) {
    GTEST_SKIP() << "the host's long double is not the 80-bit format";
  }
  for (const FloatUnit* unit : testing::AllFloatUnits()) {
    SCOPED_TRACE(UnitName(unit->kind));
    OperandSource<std::uint64_t> source;
    for (int i = 0; i < kSamples; ++i) {
      const auto [aBits, bBits] = source.Pair();
      const Double a = DoubleFromBits(aBits), b = DoubleFromBits(bBits);
      const long double ea = static_cast<long double>(a), eb = static_cast<long double>(b);
      const Double root = std::fabs(a);
      ASSERT_TRUE(MatchesSse(unit->AddDouble(a, b), a + b, ea + eb)) << a << " + " << b;
      ASSERT_TRUE(MatchesSse(unit->SubtractDouble(a, b), a - b, ea - eb)) << a << " - " << b;
      ASSERT_TRUE(MatchesSse(unit->MultiplyDouble(a, b), a * b, ea * eb)) << a << " * " << b;
      ASSERT_TRUE(MatchesSse(unit->DivideDouble(a, b), a / b, ea / eb)) << a << " / " << b;
      ASSERT_TRUE(MatchesSse(unit->SquareRootDouble(root), std::sqrt(root),
                             __builtin_sqrtl(ea < 0 ? -ea : ea)))
          << "sqrt " << root;
    }
  }
}

}  // namespace
}  // namespace torvanix
