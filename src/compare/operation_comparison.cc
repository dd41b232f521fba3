#include "compare/operation_comparison.h"

#include "base/ieee.h"

namespace torvanix {

namespace {

// Returns the random stream of one operation and precision: each has a number of its own.
RandomBits StreamOf(std::uint64_t seed, FloatOperation operation, Precision type) {
  return RandomStream(seed,
                      static_cast<std::uint64_t>(operation) * 2 + (type == Precision::Double));
}

}  // namespace

Agreement CompareResults(Precision type, std::uint64_t first, std::uint64_t second) {
  if (first == second) return Agreement::Identical;
  const bool single = type == Precision::Single;
  const std::uint64_t signBit = single ? SingleFormat::kSignBit : DoubleFormat::kSignBit;
  const std::uint64_t infinity =
      single ? SingleFormat::kPositiveInfinity : DoubleFormat::kPositiveInfinity;
  const std::uint64_t firstMagnitude = first & ~signBit;
  const std::uint64_t secondMagnitude = second & ~signBit;
  const bool sameSign = (first & signBit) == (second & signBit);
  const bool eitherNaN = firstMagnitude > infinity || secondMagnitude > infinity;
  const std::uint64_t apart = firstMagnitude > secondMagnitude ? firstMagnitude - secondMagnitude
                                                               : secondMagnitude - firstMagnitude;
  return sameSign && !eitherNaN && apart == 1 ? Agreement::OneUnit : Agreement::Further;
}

const char* OperationName(FloatOperation operation) {
  switch (operation) {
    case FloatOperation::Add:
      return "addition";
    case FloatOperation::Subtract:
      return "subtraction";
    case FloatOperation::Multiply:
      return "multiplication";
    case FloatOperation::Divide:
      return "division";
    case FloatOperation::Power:
      return "power";
    case FloatOperation::SquareRoot:
      return "square root";
    case FloatOperation::Exponential:
      return "exponential";
    case FloatOperation::NaturalLog:
      return "natural log";
    case FloatOperation::Sine:
      return "sine";
    case FloatOperation::Cosine:
      return "cosine";
    case FloatOperation::Tangent:
      return "tangent";
    case FloatOperation::Arctangent:
      return "arctangent";
  }
  return "";
}

OperationComparison::OperationComparison(const FloatUnit& hardware, const FloatUnit& software,
                                         FloatOperation operation, Precision type,
                                         std::uint64_t seed)
    : hardware_(hardware),
      software_(software),
      random_(StreamOf(seed, operation, type)),
      tally_{operation, type, 0, 0, 0, {}} {}

void OperationComparison::Run(std::uint64_t count) {
  for (std::uint64_t done = 0; done < count; ++done) {
    const OperandPair operands = DrawOperands(tally_.operation, tally_.type, random_);
    const FloatCase floatCase{"", tally_.operation, tally_.type, operands.a, operands.b, 0};
    const std::uint64_t hardware = EvaluateFloatCase(hardware_, floatCase);
    const std::uint64_t software = EvaluateFloatCase(software_, floatCase);
    switch (CompareResults(tally_.type, hardware, software)) {
      case Agreement::Identical:
        ++tally_.identical;
        break;
      case Agreement::OneUnit:
        ++tally_.oneUnit;
        break;
      case Agreement::Further:
        if (tally_.further++ < kShownFarCases) {
          tally_.firstFurther.push_back({operands, hardware, software});
        }
        break;
    }
  }
}

}  // namespace torvanix
