// Each operation's mix of draws. The weights favour the interesting ranges; any bit
// patterns keep every class of operand (NaNs and infinities too) coming up in all of them.
#include "operands/operation_operands.h"

#include <initializer_list>

#include "operands/operand_draws.h"

namespace torvanix {

namespace {

// Returns the index of one of the weights, each chosen in proportion to its value.
int Pick(RandomBits& random, std::initializer_list<int> weights) {
  int total = 0;
  for (int weight : weights) total += weight;
  int draw = random.Between(0, total - 1);
  int index = 0;
  for (int weight : weights) {
    if (draw < weight) return index;
    draw -= weight;
    ++index;
  }
  return index - 1;
}

// Sums and differences: exponents close together (alignment, carries, cancellation),
// nearly equal magnitudes, subnormals.
OperandPair SumOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  const int exponent = random.Between(d.MinExponent(), d.MaxExponent());
  switch (Pick(random, {2, 4, 2, 1, 1})) {
    case 0:
      return {d.AnyPattern(), d.AnyPattern()};
    case 1:
      return {d.InBinades(exponent, exponent),
              d.InBinades(exponent - random.Between(0, d.FractionBits() + 3), exponent + 2)};
    case 2: {
      const std::uint64_t a = d.InBinades(d.MinExponent(), d.MaxExponent());
      const std::uint64_t b = d.Near(a, random.Between(0, d.FractionBits()));
      return {a, (random.Next() & 1) != 0 ? d.Negated(b) : b};
    }
    case 3:
      return {d.Subnormal(), (random.Next() & 1) != 0
                                 ? d.Subnormal()
                                 : d.InBinades(d.MinExponent(), d.MinExponent() + 2)};
    default:
      return {d.Special(), (random.Next() & 1) != 0 ? d.Special() : d.AnyPattern()};
  }
}

// Products and quotients: exponents whose sum (or difference) lands near the limits of the
// type's range, subnormals against normals.
OperandPair ProductOperands(OperandDraws& d, bool divide) {
  RandomBits& random = d.random();
  const int limits[] = {d.MaxExponent() + 1, d.MinExponent(), d.MinExponent() - d.FractionBits()};
  const int first = random.Between(d.MinExponent(), d.MaxExponent());
  const int limit = limits[random.Below(3)] + random.Between(-2, 2);
  const int second = divide ? first - limit : limit - first;
  switch (Pick(random, {2, 3, 3, 1, 1})) {
    case 0:
      return {d.AnyPattern(), d.AnyPattern()};
    case 1:
      return {d.InBinades(d.MinExponent(), d.MaxExponent()),
              d.InBinades(d.MinExponent(), d.MaxExponent())};
    case 2:
      return {d.InBinades(first, first), d.InBinades(second, second)};
    case 3: {
      const std::uint64_t normal = d.InBinades(d.MinExponent(), d.MaxExponent());
      const std::uint64_t subnormal = d.Subnormal();
      return (random.Next() & 1) != 0 ? OperandPair{normal, subnormal}
                                      : OperandPair{subnormal, normal};
    }
    default:
      return {d.Special(), d.AnyPattern()};
  }
}

// Square roots: positive values of every size, near perfect squares, subnormals.
OperandPair RootOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  switch (Pick(random, {2, 4, 1, 2, 1})) {
    case 0:
      return {d.AnyPattern(), 0};
    case 1:
      return {d.Positive(d.InBinades(d.MinExponent(), d.MaxExponent())), 0};
    case 2:
      return {d.Positive(d.Subnormal()), 0};
    case 3: {
      const std::int64_t root = random.Between(1, 1 << (d.FractionBits() / 2));
      return {d.Near(d.Integer(root * root), random.Between(0, 3)), 0};
    }
    default:
      return {d.Special(), 0};
  }
}

// Exponentials: near the limits where e^x leaves the normal range, the subnormal range or
// the finite range, moderate and tiny arguments.
OperandPair ExponentialOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  const bool single = d.type() == Precision::Single;
  // ln of the largest finite value, of the smallest normal and of the smallest subnormal.
  const std::uint64_t singleLimits[] = {0x42B17218, 0xC2AEAC50, 0xC2CE8ED0};
  const std::uint64_t doubleLimits[] = {0x40862E42FEFA39EF, 0xC086232BDD7ABCD2, 0xC0874385446D71C3};
  const std::uint64_t limit =
      single ? singleLimits[random.Below(3)] : doubleLimits[random.Below(3)];
  switch (Pick(random, {1, 4, 3, 1, 1})) {
    case 0:
      return {d.AnyPattern(), 0};
    case 1:
      return {d.Near(limit, random.Between(0, d.FractionBits() - 4)), 0};
    case 2:
      return {d.InBinades(-4, 7), 0};
    case 3:
      return {d.InBinades(d.MinExponent(), -20), 0};
    default:
      return {d.Special(), 0};
  }
}

// Logarithms: near 1 on both sides, positive values of every size, subnormals.
OperandPair LogOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  switch (Pick(random, {2, 4, 2, 1, 1})) {
    case 0:
      return {d.AnyPattern(), 0};
    case 1:
      return {d.Near(d.Integer(1), random.Between(0, d.FractionBits())), 0};
    case 2:
      return {d.Positive(d.InBinades(d.MinExponent(), d.MaxExponent())), 0};
    case 3:
      return {d.Positive(d.Subnormal()), 0};
    default:
      return {d.Special(), 0};
  }
}

// Powers: bases near 1 with large exponents, exponents that carry the result to the limits
// of the type's range and of the 80-bit range, negative bases with integer exponents, odd
// and even, and with fractions.
OperandPair PowerOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  const int limits[] = {d.MaxExponent() + 1, d.MinExponent() - d.FractionBits(), 16384, -16445};
  switch (Pick(random, {1, 3, 3, 2, 2, 1})) {
    case 0:
      return {d.AnyPattern(), d.AnyPattern()};
    case 1:
      return {d.Near(d.Integer(1), random.Between(0, d.FractionBits())), d.InBinades(0, 62)};
    case 2: {
      const std::uint64_t base = d.Positive(d.InBinades(-16, 16));
      return {base, d.ExponentReaching(base, limits[random.Below(4)])};
    }
    case 3: {
      const std::uint64_t base = d.Negated(d.Positive(d.InBinades(-8, 8)));
      const bool integer = random.Below(4) != 0;
      return {base, integer ? d.Integer(random.Between(-70, 70)) : d.InBinades(-4, 6)};
    }
    case 4:
      return {d.Positive(d.InBinades(-10, 10)), d.InBinades(-10, 6)};
    default:
      return {d.Special(),
              (random.Next() & 1) != 0 ? d.Special() : d.Integer(random.Between(-3, 3))};
  }
}

// Sine, cosine and tangent: near multiples of Pi64 / 2, where the reduction cancels, large
// arguments, moderate and tiny ones.
OperandPair TrigOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  const int maxMultipleBits = d.type() == Precision::Single ? 20 : 40;
  switch (Pick(random, {1, 4, 2, 2, 1, 1})) {
    case 0:
      return {d.AnyPattern(), 0};
    case 1:
      return {d.NearMultipleOfHalfPi(random.Between(0, maxMultipleBits)), 0};
    case 2:
      return {d.InBinades(20, d.MaxExponent()), 0};
    case 3:
      return {d.InBinades(-20, 8), 0};
    case 4:
      return {(random.Next() & 1) != 0 ? d.InBinades(d.MinExponent(), -20) : d.Subnormal(), 0};
    default:
      return {d.Special(), 0};
  }
}

// Arctangents: near 1 and -1, where the ranges meet, moderate, large and tiny arguments.
OperandPair ArctangentOperands(OperandDraws& d) {
  RandomBits& random = d.random();
  switch (Pick(random, {1, 2, 3, 1, 1, 1})) {
    case 0:
      return {d.AnyPattern(), 0};
    case 1: {
      const std::uint64_t one = d.Integer((random.Next() & 1) != 0 ? 1 : -1);
      return {d.Near(one, random.Between(0, d.FractionBits())), 0};
    }
    case 2:
      return {d.InBinades(-12, 12), 0};
    case 3:
      return {d.InBinades(12, d.MaxExponent()), 0};
    case 4:
      return {(random.Next() & 1) != 0 ? d.InBinades(d.MinExponent(), -12) : d.Subnormal(), 0};
    default:
      return {d.Special(), 0};
  }
}

}  // namespace

OperandPair DrawOperands(FloatOperation operation, Precision type, RandomBits& random) {
  OperandDraws draws(type, random);
  switch (operation) {
    case FloatOperation::Add:
    case FloatOperation::Subtract:
      return SumOperands(draws);
    case FloatOperation::Multiply:
      return ProductOperands(draws, false);
    case FloatOperation::Divide:
      return ProductOperands(draws, true);
    case FloatOperation::Power:
      return PowerOperands(draws);
    case FloatOperation::SquareRoot:
      return RootOperands(draws);
    case FloatOperation::Exponential:
      return ExponentialOperands(draws);
    case FloatOperation::NaturalLog:
      return LogOperands(draws);
    case FloatOperation::Sine:
    case FloatOperation::Cosine:
    case FloatOperation::Tangent:
      return TrigOperands(draws);
    case FloatOperation::Arctangent:
      return ArctangentOperands(draws);
  }
  return {};
}

}  // namespace torvanix
