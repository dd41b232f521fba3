// The reduction's loops on units whose remainder misbehaves: each stops at its bound and the
// operation returns; on a sound unit the bound is never what stops it.
#include "fpu/reduction_bounds.h"

#include <gtest/gtest.h>

#include "base/types.h"
#include "fpu/float_trig.h"
#include "soft/software_unit.h"

namespace torvanix {
namespace {

// The software unit with its FPREM steps and FCOMI comparisons counted.
struct CountingUnit : SoftwareUnit {
  static inline int remainderSteps = 0;
  static inline bool leftIncomplete = false;
  static inline int comparisons = 0;

  static Value PartialRemainder(Value a, Value divisor, bool& incomplete) {
    ++remainderSteps;
    a = SoftwareUnit::PartialRemainder(a, divisor, incomplete);
    leftIncomplete = incomplete;
    return a;
  }
  static bool IsAbove(Value a, Value b) {
    ++comparisons;
    return SoftwareUnit::IsAbove(a, b);
  }
  static void Clear() {
    remainderSteps = 0;
    comparisons = 0;
  }
};

// A unit whose FPREM never gets anywhere and always reports a partial remainder.
struct RemainderNeverFinishes : CountingUnit {
  static Value PartialRemainder(Value a, Value, bool& incomplete) {
    ++remainderSteps;
    incomplete = true;
    return a;
  }
};

// A unit whose FPREM reports the remainder complete but takes nothing off, so the quarter
// turns meet an argument far above 2 x Pi64.
struct RemainderTakesNothingOff : CountingUnit {
  static Value PartialRemainder(Value a, Value, bool& incomplete) {
    ++remainderSteps;
    incomplete = false;
    return a;
  }
};

static_assert(ExtendedUnit<RemainderNeverFinishes> && ExtendedUnit<RemainderTakesNothingOff>);

TEST(ReductionBoundsTest, TheLargestDoubleFinishesItsRemainderWithinTheBound) {
  CountingUnit::Clear();
  Double sine;
  SineDouble<CountingUnit>(DoubleFromBits(0x7FEFFFFFFFFFFFFF), sine);  // the largest Double
  EXPECT_FALSE(CountingUnit::leftIncomplete);
  // This unit takes 32 to 63 binades a step, often more than the 32 the bound counts on.
  EXPECT_LE(CountingUnit::remainderSteps, kMostRemainderSteps);
  EXPECT_GT(CountingUnit::remainderSteps, 1);
}

TEST(ReductionBoundsTest, ARemainderThatNeverFinishesStopsAtTheBound) {
  RemainderNeverFinishes::Clear();
  Double sine;
  SineDouble<RemainderNeverFinishes>(1e22, sine);
  EXPECT_EQ(RemainderNeverFinishes::remainderSteps, kMostRemainderSteps);
}

TEST(ReductionBoundsTest, AWrongRemainderStopsTheQuarterTurnsAtTheBound) {
  for (const Double x : {1e22, 1e300, 1000.0}) {
    RemainderTakesNothingOff::Clear();
    Double tangent;
    TangentDouble<RemainderTakesNothingOff>(x, tangent);
    EXPECT_EQ(RemainderTakesNothingOff::remainderSteps, 1) << x;
    // The quarter turns' comparisons, and the one that picks the tangent's argument.
    EXPECT_LE(RemainderTakesNothingOff::comparisons, kMostQuarterTurns + 1) << x;
  }
}

}  // namespace
}  // namespace torvanix
