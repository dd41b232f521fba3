// The primitives on arguments whose results lie within about 2^-60 units in the last place
// of a midpoint (tools/soft_hard_cases.py builds them): each is still correctly rounded, and
// each is too close for the 128-bit fast path, so the careful path decides it.
#include <gtest/gtest.h>

#include <iostream>

#include "soft/mpfr_reference.h"
#include "soft/soft_extended.h"
#include "soft/soft_fixed.h"
#include "soft/soft_hard_cases.h"
#include "soft/soft_operands.h"

namespace torvanix::soft {
namespace {

using soft_testing::Mpfr;

// Checks one case: close to a midpoint, too close for the fast path, rounded correctly.
void ExpectHardAndRight(ExtendedBits ours, mpfr_srcptr exact, const Approximation& approximation,
                        double& closest) {
  // The distance is a base-2 logarithm of units in the last place, so a lower number is a closer
  // case. The caller starts closest at 0, one whole unit, and prints the minimum over its table.
  const double distance = soft_testing::MidpointDistanceLog2(exact);
  closest = distance < closest ? distance : closest;
  EXPECT_LT(distance, -55.0);
  ExtendedBits ignored;
  // A refusal shows that the 128-bit result cannot settle the rounding. Were it decided, the case
  // would no longer exercise the careful path, and a right answer below would say nothing about
  // that path.
  EXPECT_EQ(RoundApproximation(approximation, ignored), Decision::TooClose);
  EXPECT_EQ(ours, soft_testing::RoundToExtendedReference(exact));
}

FiniteOperand Finite(ExtendedBits x) {
  // Takes the unpacked value without looking at the operand's class, so callers must pass finite
  // operands.
  return FiniteFrom(Unpack(x).value);
}

TEST(SoftHardCasesTest, TwoToXMinusOne) {
  // 64 bits hold an argument's whole significand, so loading it rounds nothing. The 1200 bits keep
  // the reference's own error far below the distances being measured.
  Mpfr exact(1200), argument(64), lnTwo(1200);
  mpfr_const_log2(lnTwo.get(), MPFR_RNDN);
  double closest = 0;
  for (const ExtendedBits x : soft_testing::kTwoToXHardCases) {
    soft_testing::SetExtended(argument.get(), x);
    mpfr_mul(exact.get(), argument.get(), lnTwo.get(), MPFR_RNDN);
    // 2^x - 1 is e^(x ln 2) - 1, and expm1 keeps the leading digits that a separate subtraction of
    // 1 would cancel for small x.
    mpfr_expm1(exact.get(), exact.get(), MPFR_RNDN);
    SCOPED_TRACE(::testing::Message() << x);
    ExpectHardAndRight(TwoToXMinusOne(x), exact.get(), ApproximateTwoToXMinusOne(Finite(x)),
                       closest);
  }
  std::cout << "F2XM1 hard cases: closest 2^" << closest << " ulp from a midpoint\n";
}

TEST(SoftHardCasesTest, YLog2X) {
  Mpfr exact(1200), y(64), x(64);
  double closest = 0;
  for (const soft_testing::HardPair& pair : soft_testing::kYLog2XHardCases) {
    soft_testing::SetExtended(y.get(), pair.first);
    soft_testing::SetExtended(x.get(), pair.second);
    mpfr_log2(exact.get(), x.get(), MPFR_RNDN);
    // The first of the pair is y, the factor outside the logarithm.
    mpfr_mul(exact.get(), exact.get(), y.get(), MPFR_RNDN);
    SCOPED_TRACE(::testing::Message() << pair.first << " " << pair.second);
    ExpectHardAndRight(YLog2X(pair.first, pair.second), exact.get(),
                       ApproximateYLog2X(Finite(pair.first), Finite(pair.second)), closest);
  }
  std::cout << "FYL2X hard cases: closest 2^" << closest << " ulp from a midpoint\n";
}

TEST(SoftHardCasesTest, PartialTangent) {
  Mpfr exact(1200), t(64);
  double closest = 0;
  for (const ExtendedBits argument : soft_testing::kTangentHardCases) {
    soft_testing::SetExtended(t.get(), argument);
    mpfr_tan(exact.get(), t.get(), MPFR_RNDN);
    SCOPED_TRACE(::testing::Message() << argument);
    // The tangent is the y member of the result, the only part checked here.
    ExpectHardAndRight(PartialTangent(argument).y, exact.get(),
                       ApproximateTangent(Finite(argument)), closest);
  }
  std::cout << "FPTAN hard cases: closest 2^" << closest << " ulp from a midpoint\n";
}

TEST(SoftHardCasesTest, PartialArctangent) {
  Mpfr exact(1200), y(64), x(64);
  double closest = 0;
  for (const soft_testing::HardPair& pair : soft_testing::kArctangentHardCases) {
    soft_testing::SetExtended(y.get(), pair.first);
    soft_testing::SetExtended(x.get(), pair.second);
    // The reference and PartialArctangent both take y before x; swapping one pair would compare
    // different angles.
    mpfr_atan2(exact.get(), y.get(), x.get(), MPFR_RNDN);
    SCOPED_TRACE(::testing::Message() << pair.first << " " << pair.second);
    ExpectHardAndRight(PartialArctangent(pair.first, pair.second), exact.get(),
                       ApproximateArctangent(Finite(pair.first), Finite(pair.second)), closest);
  }
  std::cout << "FPATAN hard cases: closest 2^" << closest << " ulp from a midpoint\n";
}

}  // namespace
}  // namespace torvanix::soft
