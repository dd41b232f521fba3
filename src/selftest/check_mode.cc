#include "selftest/check_mode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fpu/float_cases.h"
#include "numtext/number_text.h"
#include "numtext/report_text.h"
#include "selftest/self_test_checks.h"

namespace torvanix {

namespace {

// One line of the report: the case, what the unit gave, and the verdict.
struct CheckLine {
  std::string name;
  FloatCase floatCase;
  std::uint64_t result;
  bool passed;
  std::optional<Double> difference;  // accuracy checks only
};

constexpr std::size_t kPatternWidth = 16;

// The accuracy checks, judged within the tolerance exactly as the self-test screen judges.
void AddSelfTestLines(const FloatUnit& unit, std::vector<CheckLine>& lines) {
  const Double tolerance = DoubleFromBits(kSelfTestToleranceBits);
  for (const SelfTestCheck& check : SelfTestChecks()) {
    const SelfTestOutcome outcome = JudgeSelfTestCheck(unit, check, tolerance);
    lines.push_back({std::string("self-test ") + check.name, SelfTestCase(check),
                     DoubleBits(outcome.value), outcome.passed, outcome.difference});
  }
}

// The edge cases, passed only when bit for bit equal.
void AddEdgeCaseLines(const FloatUnit& unit, std::vector<CheckLine>& lines) {
  for (const FloatCase& floatCase : FloatEdgeCases()) {
    const std::uint64_t result = EvaluateFloatCase(unit, floatCase);
    lines.push_back({floatCase.name, floatCase, result, result == floatCase.expected, {}});
  }
}

// Writes name, type, operands, result, expected, number text, verdict and, when asked, the
// difference, each column padded to the widest entry it can hold.
void WriteLine(std::ostream& out, const CheckLine& line, std::size_t nameWidth, bool verbose) {
  const FloatCase& c = line.floatCase;
  const std::string second = TakesTwoOperands(c.operation) ? PatternText(c.b, c.type) : "-";
  out << PadRight(line.name, nameWidth) << "  " << TypeName(c.type) << "  "
      << PadRight(PatternText(c.a, c.type), kPatternWidth) << "  "
      << PadRight(second, kPatternWidth) << "  "
      << PadRight(PatternText(line.result, c.type), kPatternWidth) << "  "
      << PadRight(PatternText(c.expected, c.type), kPatternWidth) << "  "
      << PadRight(ResultText(line.result, c.type), kNumberTextWidth) << "  "
      << (line.passed ? "PASS" : "FAIL");
  if (verbose && line.difference) out << "  difference" << NumberText(*line.difference);
  out << '\n';
}

}  // namespace

int RunCheckMode(std::ostream& out, const FloatUnit& unit, bool verbose) {
  std::vector<CheckLine> lines;
  AddSelfTestLines(unit, lines);
  AddEdgeCaseLines(unit, lines);
  std::size_t nameWidth = 0;
  for (const CheckLine& line : lines) nameWidth = std::max(nameWidth, line.name.size());
  for (const CheckLine& line : lines) WriteLine(out, line, nameWidth, verbose);
  const auto failed =
      std::count_if(lines.begin(), lines.end(), [](const CheckLine& line) { return !line.passed; });
  out << lines.size() - static_cast<std::size_t>(failed) << " passed, " << failed << " failed\n";
  return failed == 0 ? 0 : 1;
}

}  // namespace torvanix
