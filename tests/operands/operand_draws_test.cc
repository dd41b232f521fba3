// The comparison's operands: each draw keeps its promise, and every operation's mix brings
// up each class of operand and its own interesting ranges.
#include "operands/operand_draws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "compare/operation_comparison.h"
#include "operands/operation_operands.h"

namespace torvanix {
namespace {

// The value of a pattern of the type, widened to a Double.
Double ValueOf(Precision type, std::uint64_t pattern) {
  if (type == Precision::Single) {
    return static_cast<Double>(SingleFromBits(static_cast<std::uint32_t>(pattern)));
  }
  return DoubleFromBits(pattern);
}

TEST(OperandDrawsTest, IntegersAreExact) {
  RandomBits random(1);
  for (Precision type : {Precision::Single, Precision::Double}) {
    OperandDraws draws(type, random);
    for (std::int64_t value : {0, 1, -1, 2, 3, -70, 1000, 16777215, -16777216}) {
      EXPECT_EQ(ValueOf(type, draws.Integer(value)), static_cast<Double>(value)) << value;
    }
  }
  OperandDraws doubles(Precision::Double, random);
  EXPECT_EQ(doubles.Integer(9007199254740991), DoubleBits(9007199254740991.0));
}

TEST(OperandDrawsTest, BinadesAndNeighboursStayWhereTheySay) {
  RandomBits random(2);
  for (Precision type : {Precision::Single, Precision::Double}) {
    OperandDraws draws(type, random);
    const std::uint64_t largest = type == Precision::Single ? 0x7F7FFFFF : 0x7FEFFFFFFFFFFFFF;
    for (int i = 0; i < 2000; ++i) {
      const int low = random.Between(-1100, 1100);
      const int high = low + random.Between(0, 20);
      const Double value = std::fabs(ValueOf(type, draws.InBinades(low, high)));
      const int exponent = std::ilogb(value);
      ASSERT_TRUE(std::isnormal(value));
      ASSERT_GE(exponent, std::min(std::max(low, draws.MinExponent()), draws.MaxExponent()));
      ASSERT_LE(exponent, std::max(std::min(high, draws.MaxExponent()), draws.MinExponent()));

      const std::uint64_t start = draws.InBinades(draws.MinExponent(), draws.MaxExponent());
      const std::uint64_t moved = draws.Near(start, 3);
      ASSERT_EQ(std::signbit(ValueOf(type, moved)), std::signbit(ValueOf(type, start)));
      const std::uint64_t sign = type == Precision::Single ? 0x80000000 : 0x8000000000000000;
      const auto startMagnitude = static_cast<std::int64_t>(start & ~sign);
      const auto movedMagnitude = static_cast<std::int64_t>(moved & ~sign);
      ASSERT_LE(std::abs(movedMagnitude - startMagnitude), 8);
      ASSERT_LE(static_cast<std::uint64_t>(movedMagnitude), largest);
    }
    // An infinity moves into the finite range.
    const std::uint64_t infinity = type == Precision::Single ? 0x7F800000 : 0x7FF0000000000000;
    EXPECT_TRUE(std::isfinite(ValueOf(type, draws.Near(infinity, 2))));
  }
}

TEST(OperandDrawsTest, MultiplesOfHalfPiAndExponentsThatReachALimit) {
  RandomBits random(3);
  for (Precision type : {Precision::Single, Precision::Double}) {
    OperandDraws draws(type, random);
    for (int i = 0; i < 1000; ++i) {
      // At most 2^6 units from the type's nearest value to k x pi / 2, k from 1 to 2^16.
      const Double x = std::fabs(ValueOf(type, draws.NearMultipleOfHalfPi(16)));
      const Double unit = std::ldexp(1, std::ilogb(x) - draws.FractionBits());
      const Double turns = std::round(x / (M_PI / 2));
      ASSERT_LE(std::fabs(x - turns * (M_PI / 2)), 65 * unit) << x;
      ASSERT_GE(turns, 1);

      const std::uint64_t base = draws.Positive(draws.InBinades(-16, 16));
      const Double y = ValueOf(type, draws.ExponentReaching(base, -1074));
      const Double log2Base = std::log2(ValueOf(type, base));
      if (std::fabs(log2Base) > 1e-2) {
        ASSERT_NEAR(y * log2Base / -1074, 1, 1e-3) << base;
      }
    }
  }
}

// A predicate on one operand set of an operation.
using Region = std::function<bool(Double a, Double b)>;

// Draws sets of the operation and returns the share that lies in the region.
double ShareIn(FloatOperation operation, Precision type, const Region& region) {
  RandomBits random(4);
  int inside = 0;
  constexpr int kDraws = 20000;
  for (int i = 0; i < kDraws; ++i) {
    const OperandPair pair = DrawOperands(operation, type, random);
    if (type == Precision::Single) {
      EXPECT_LE(pair.a | pair.b, 0xFFFFFFFFU);
    }
    if (!TakesTwoOperands(operation)) {
      EXPECT_EQ(pair.b, 0U);
    }
    inside += region(ValueOf(type, pair.a), ValueOf(type, pair.b)) ? 1 : 0;
  }
  return static_cast<double>(inside) / kDraws;
}

TEST(CompareOperandsTest, EveryClassOfOperandComesUp) {
  for (Precision type : {Precision::Single, Precision::Double}) {
    // Below the type's smallest normal value: 2^-126 or 2^-1022.
    const Double smallestNormal = std::ldexp(1, type == Precision::Single ? -126 : -1022);
    const Region classes[] = {
        [](Double a, Double) { return std::isnan(a); },
        [](Double a, Double) { return std::isinf(a); },
        [](Double a, Double) { return a == 0; },
        [=](Double a, Double) { return a != 0 && std::fabs(a) < smallestNormal; },
        [](Double a, Double) { return std::signbit(a); },
    };
    for (int op = 0; op <= static_cast<int>(FloatOperation::Arctangent); ++op) {
      const auto operation = static_cast<FloatOperation>(op);
      for (const Region& region : classes) {
        EXPECT_GT(ShareIn(operation, type, region), 0.001) << OperationName(operation);
      }
    }
  }
}

// Each operation spends a good part of its draws where it is hardest.
TEST(CompareOperandsTest, EachOperationVisitsItsInterestingRanges) {
  struct Case {
    FloatOperation operation;
    const char* range;
    Region region;
  };
  const Case cases[] = {
      {FloatOperation::NaturalLog, "within 1E-3 of 1",
       [](Double a, Double) { return std::fabs(a - 1) < 1e-3; }},
      {FloatOperation::Exponential, "within 1 of the overflow limit",
       [](Double a, Double) { return std::fabs(std::fabs(a) - 88.7) < 1 || a > 708; }},
      {FloatOperation::Sine, "within 1E-4 of a multiple of pi / 2",
       [](Double a, Double) {
         const Double turns = std::fabs(a) / (M_PI / 2);
         return turns >= 1 && turns < 1e9 && std::fabs(turns - std::round(turns)) < 1e-4;
       }},
      {FloatOperation::Tangent, "above 1E6", [](Double a, Double) { return std::fabs(a) > 1e6; }},
      {FloatOperation::Power, "a base within 1E-3 of 1 and an exponent above 1E3",
       [](Double a, Double b) { return std::fabs(a - 1) < 1e-3 && std::fabs(b) > 1e3; }},
      {FloatOperation::Power, "a negative base and an integer exponent",
       [](Double a, Double b) { return a < 0 && std::isfinite(b) && b == std::round(b); }},
      {FloatOperation::Subtract, "operands within 1E-3 of each other",
       [](Double a, Double b) {
         return a != 0 && std::fabs(std::fabs(a) - std::fabs(b)) < 1e-3 * std::fabs(a);
       }},
      {FloatOperation::Multiply, "a product beyond the type's range",
       [](Double a, Double b) {
         return std::isfinite(a * b) && (std::fabs(a * b) > 3.4e38 || std::fabs(a * b) < 1e-38);
       }},
      {FloatOperation::Arctangent, "within 1E-3 of 1 or -1",
       [](Double a, Double) { return std::fabs(std::fabs(a) - 1) < 1e-3; }},
  };
  for (const Case& c : cases) {
    EXPECT_GT(ShareIn(c.operation, Precision::Single, c.region), 0.05)
        << OperationName(c.operation) << ", Single: " << c.range;
  }
}

}  // namespace
}  // namespace torvanix
