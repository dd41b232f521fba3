#include "selftest/check_mode.h"

#include <algorithm>
#include <array>
#include <string>

#include "numtext/number_text.h"
#include "probes/instruction_probe.h"
#include "probes/probe_text.h"
#include "report/json_line.h"
#include "report/report_text.h"
#include "report/stream_sink.h"
#include "selftest/self_test_checks.h"

namespace torvanix {

namespace {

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

// The 80-bit values a probe's state is made of, each with the name the report gives it.
struct HeldValue {
  ExtendedBits bits;
  const char* name;
};
constexpr std::array<HeldValue, 4> kHeldValues = {{
    {{0x8000000000000000, 0x7FFF}, "+inf"},
    {{0x8000000000000001, 0x3FFF}, "1 + 2^-63"},
    {{0xC000000000000000, 0xFFFF}, "the indefinite"},
    {{0xFFFFFFFFFFFFFFFF, 0x7FFE}, "the largest finite value"},
}};

// The loads and stores of kHeldValues as the guarded body runs them.
struct LoadStoreRun {
  const InstructionTable* table;
  std::array<ExtendedBits, kHeldValues.size()> stored{};
  GuardedProgress progress{kHeldValues.size()};  // one piece a value
};

// Loads and stores each value of kHeldValues in turn: the body the guard runs.
void LoadAndStore(void* context) {
  LoadStoreRun& run = *static_cast<LoadStoreRun*>(context);
  for (std::size_t i = 0; i < kHeldValues.size(); ++i) {
    run.stored[i] = run.table->LoadStore(kHeldValues[i].bits);
    run.progress.Finish();
  }
}

// Returns the sentence on the first value of kHeldValues that table does not give back whole
// from FLD and FSTP m80, or nothing when it gives every one back.
std::optional<std::string> UnheldValue(const InstructionTable& table, InstructionGuard& guard) {
  LoadStoreRun run{&table};
  const GuardedEnd end = guard.Run(LoadAndStore, &run, run.progress);
  if (end != GuardedEnd::Finished) table.Reset();
  for (std::size_t i = 0; i < kHeldValues.size(); ++i) {
    const HeldValue& value = kHeldValues[i];
    std::string gives;
    if (i >= run.progress.Done()) {
      gives = GuardedEndText(end == GuardedEnd::Finished ? GuardedEnd::NoAnswer : end);
    } else if (run.stored[i] != value.bits) {
      gives = ExtendedText(run.stored[i]);
    } else {
      continue;
    }
    return std::string("FLD/FSTP m80 of ") + value.name + " gives " + gives +
           ": every probe below starts from a state this unit cannot hold";
  }
  return std::nullopt;
}

// Writes name, type, operands, result, expected, number text, verdict and, when asked, the
// difference, each column padded to the widest entry it can hold. A case that never
// finished has no result, and its reason stands for the number text.
void WriteLine(TextSink& out, const CheckLine& line, std::size_t nameWidth, bool verbose) {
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

CheckResults RunChecks(const FloatUnit& unit, const InstructionTable& instructions,
                       InstructionGuard& guard, bool instructionsOnly) {
  CheckResults results;
  if (!instructionsOnly) {
    AddSelfTestLines(unit, guard, results.lines);
    AddEdgeCaseLines(unit, guard, results.lines);
  }
  results.outcomes = RunProbes(instructions, InstructionProbes(), guard);
  results.tallies = TallyProbes(results.outcomes);
  results.unheldValue = UnheldValue(instructions, guard);
  return results;
}

CheckCounts CountChecks(const CheckResults& results) {
  const auto& lines = results.lines;
  std::size_t failed = static_cast<std::size_t>(std::count_if(
      lines.begin(), lines.end(), [](const CheckLine& line) { return !line.passed; }));
  for (const ProbeTally& tally : results.tallies) failed += static_cast<std::size_t>(tally.failed);
  const auto& outcomes = results.outcomes;
  const auto notSupported =
      std::count_if(outcomes.begin(), outcomes.end(),
                    [](const ProbeOutcome& o) { return o.verdict == Verdict::NotSupported; });
  const std::size_t total = lines.size() + outcomes.size() - static_cast<std::size_t>(notSupported);
  return {total - failed, failed};
}

void WriteCheckLines(TextSink& out, const CheckResults& results, bool verbose) {
  if (results.unheldValue) out << *results.unheldValue << '\n';
  std::size_t nameWidth = 0;
  for (const CheckLine& line : results.lines) nameWidth = std::max(nameWidth, line.name.size());
  for (const CheckLine& line : results.lines) WriteLine(out, line, nameWidth, verbose);
  WriteProbeLines(out, results.outcomes);
}

void WriteCheckTotal(TextSink& out, const CheckCounts& counts) {
  out << counts.passed << " passed, " << counts.failed << " failed\n";
}

int RunCheckMode(std::ostream& out, const FloatUnit& unit, const InstructionTable& instructions,
                 InstructionGuard& guard, const CheckOptions& options) {
  const CheckResults results = RunChecks(unit, instructions, guard, options.instructionsOnly);
  const CheckCounts counts = CountChecks(results);
  if (options.json) {
    if (results.unheldValue) WriteJsonLine(out, {{"finding", *results.unheldValue}});
    for (const CheckLine& line : results.lines) WriteJsonCase(out, line, options.verbose);
    WriteProbeJson(out, results.outcomes, results.tallies);
    WriteJsonLine(out, {{"passed", counts.passed}, {"failed", counts.failed}});
  } else {
    StreamSink sink(out);
    WriteCheckLines(sink, results, options.verbose);
    WriteProbeSummaries(sink, results.tallies);
    WriteCheckTotal(sink, counts);
  }
  return counts.failed == 0 ? 0 : 1;
}

}  // namespace torvanix
