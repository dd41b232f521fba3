#include "selftest/check_mode.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "fpu/float_cases.h"
#include "numtext/number_text.h"
#include "probes/instruction_probe.h"
#include "probes/probe_report.h"
#include "probes/probe_runner.h"
#include "report/json_line.h"
#include "report/report_text.h"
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
  GuardedEnd end = GuardedEnd::Finished;
};

constexpr std::size_t kPatternWidth = 16;

// One case as the guarded body computes it.
struct CaseRun {
  const FloatUnit* unit;
  const FloatCase* floatCase;
  const SelfTestCheck* check;  // set for an accuracy check
  std::uint64_t result = 0;
  SelfTestOutcome outcome;
  GuardedProgress progress;  // one piece: the result and the outcome
};

// Computes the case of a CaseRun and keeps the result there: the body the guard runs.
void ComputeCase(void* context) {
  CaseRun& run = *static_cast<CaseRun*>(context);
  if (run.check != nullptr) {
    run.outcome = JudgeSelfTestCheck(*run.unit, *run.check, DoubleFromBits(kSelfTestToleranceBits));
    run.result = DoubleBits(run.outcome.value);
  } else {
    run.result = EvaluateFloatCase(*run.unit, *run.floatCase);
  }
  run.progress.Finish();
}

// The accuracy checks, judged within the tolerance exactly as the self-test screen judges.
void AddSelfTestLines(const FloatUnit& unit, InstructionGuard& guard,
                      std::vector<CheckLine>& lines) {
  for (const SelfTestCheck& check : SelfTestChecks()) {
    const FloatCase floatCase = SelfTestCase(check);
    CaseRun run{&unit, &floatCase, &check, 0, {}, {}};
    const GuardedEnd end = guard.Run(ComputeCase, &run, run.progress);
    const bool finished = end == GuardedEnd::Finished;
    lines.push_back({std::string("self-test ") + check.name, floatCase, run.result,
                     finished && run.outcome.passed,
                     finished ? std::optional(run.outcome.difference) : std::nullopt, end});
  }
}

// The edge cases, passed only when bit for bit equal.
void AddEdgeCaseLines(const FloatUnit& unit, InstructionGuard& guard,
                      std::vector<CheckLine>& lines) {
  for (const FloatCase& floatCase : FloatEdgeCases()) {
    CaseRun run{&unit, &floatCase, nullptr, 0, {}, {}};
    const GuardedEnd end = guard.Run(ComputeCase, &run, run.progress);
    const bool passed = end == GuardedEnd::Finished && run.result == floatCase.expected;
    lines.push_back({floatCase.name, floatCase, run.result, passed, {}, end});
  }
}

// Writes name, type, operands, result, expected, number text, verdict and, when asked, the
// difference, each column padded to the widest entry it can hold. A case that never
// finished has no result, and its reason stands for the number text.
void WriteLine(std::ostream& out, const CheckLine& line, std::size_t nameWidth, bool verbose) {
  const FloatCase& c = line.floatCase;
  const bool finished = line.end == GuardedEnd::Finished;
  const std::string second = TakesTwoOperands(c.operation) ? PatternText(c.b, c.type) : "-";
  out << PadRight(line.name, nameWidth) << "  " << TypeName(c.type) << "  "
      << PadRight(PatternText(c.a, c.type), kPatternWidth) << "  "
      << PadRight(second, kPatternWidth) << "  "
      << PadRight(finished ? PatternText(line.result, c.type) : "-", kPatternWidth) << "  "
      << PadRight(PatternText(c.expected, c.type), kPatternWidth) << "  "
      << PadRight(finished ? ResultText(line.result, c.type) : GuardedEndText(line.end),
                  kNumberTextWidth)
      << "  " << (line.passed ? "PASS" : "FAIL");
  if (verbose && line.difference) out << "  difference" << NumberText(*line.difference);
  out << '\n';
}

// Writes one case as a JSON object; a case that never finished has a null result and its
// reason.
void WriteJsonCase(std::ostream& out, const CheckLine& line, bool verbose) {
  const FloatCase& c = line.floatCase;
  JsonObject object;
  object["case"] = line.name;
  object["precision"] = TypeName(c.type);
  object["a"] = PatternText(c.a, c.type);
  object["b"] = TakesTwoOperands(c.operation) ? JsonObject(PatternText(c.b, c.type)) : nullptr;
  if (line.end == GuardedEnd::Finished) {
    object["result"] = PatternText(line.result, c.type);
    object["result_text"] = ResultText(line.result, c.type);
  } else {
    object["result"] = nullptr;
    object["reason"] = GuardedEndText(line.end);
  }
  object["expected"] = PatternText(c.expected, c.type);
  object["verdict"] = line.passed ? "PASS" : "FAIL";
  if (verbose && line.difference) object["difference"] = NumberText(*line.difference);
  WriteJsonLine(out, object);
}

}  // namespace

int RunCheckMode(std::ostream& out, const FloatUnit& unit, const InstructionTable& instructions,
                 InstructionGuard& guard, const CheckOptions& options) {
  // Step 1: the cases, unless only the instructions are asked for; then the probes.
  std::vector<CheckLine> lines;
  if (!options.instructionsOnly) {
    AddSelfTestLines(unit, guard, lines);
    AddEdgeCaseLines(unit, guard, lines);
  }
  const std::vector<ProbeOutcome> outcomes = RunProbes(instructions, InstructionProbes(), guard);
  const std::vector<ProbeTally> tallies = TallyProbes(outcomes);
  // Step 2: the counts of both.
  auto failed =
      std::count_if(lines.begin(), lines.end(), [](const CheckLine& line) { return !line.passed; });
  for (const ProbeTally& tally : tallies) failed += tally.failed;
  // An instruction the unit does not have counts neither way.
  const auto notSupported =
      std::count_if(outcomes.begin(), outcomes.end(),
                    [](const ProbeOutcome& o) { return o.verdict == Verdict::NotSupported; });
  const std::size_t total = lines.size() + outcomes.size() - static_cast<std::size_t>(notSupported);
  const std::size_t passed = total - static_cast<std::size_t>(failed);
  // Step 3: the lines, the summaries, the last summary.
  if (options.json) {
    for (const CheckLine& line : lines) WriteJsonCase(out, line, options.verbose);
    WriteProbeJson(out, outcomes, tallies);
    WriteJsonLine(out, {{"passed", passed}, {"failed", failed}});
  } else {
    std::size_t nameWidth = 0;
    for (const CheckLine& line : lines) nameWidth = std::max(nameWidth, line.name.size());
    for (const CheckLine& line : lines) WriteLine(out, line, nameWidth, options.verbose);
    WriteProbeLines(out, outcomes);
    WriteProbeSummaries(out, tallies);
    out << passed << " passed, " << failed << " failed\n";
  }
  return failed == 0 ? 0 : 1;
}

}  // namespace torvanix
