#include "compare_report/eval_mode.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "compare/comparison_row.h"
#include "compare/instruction_comparison.h"
#include "compare/operation_comparison.h"
#include "compare_report/comparison_report.h"
#include "compare_report/operand_text.h"
#include "probes/probe_names.h"
#include "probes/probe_report.h"
#include "probes/probe_runner.h"
#include "probes/probe_text.h"
#include "probes/units_apart.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// One instruction's evaluation as the guarded body runs it.
struct EvalRun {
  const CompareUnits* units;
  ProbeInput input;
  ProbeResult tested;
  GuardedProgress progress;  // one piece: the tested result
};

void EvaluateTested(void* context) {
  EvalRun& run = *static_cast<EvalRun*>(context);
  run.tested = ExecuteInstruction(run.units->testedInstructions, run.input);
  run.progress.Finish();
}

// One operation's evaluation as the guarded body runs it.
struct OperationRun {
  const FloatUnit* unit;
  FloatCase floatCase;
  std::uint64_t result;
  GuardedProgress progress;  // one piece: the result
};

void EvaluateTestedOperation(void* context) {
  OperationRun& run = *static_cast<OperationRun*>(context);
  run.result = EvaluateFloatCase(*run.unit, run.floatCase);
  run.progress.Finish();
}

// Returns the name column's width: the longer unit name.
std::size_t NameWidth(const CompareUnits& units) {
  return std::max(std::string(units.testedInstructions.name).size(),
                  std::string(units.referenceInstructions.name).size());
}

// Runs one compared instruction on both units, the tested one under guard, and writes the
// operands, each result with its status letters, and the distance and verdict; returns 0
// within what the comparison allows, 1 otherwise.
int EvaluateInstruction(TextSink& out, const CompareUnits& units, InstructionGuard& guard,
                        ComparedInstruction compared, std::span<const std::string> operands) {
  // Step 1: the operands, as EvalError has checked them.
  const InstructionShape& shape = ShapeOf(compared.instruction);
  std::vector<ExtendedBits> values;
  for (const std::string& operand : operands) {
    values.push_back(*ParseOperand(shape.operandForm, operand));
  }
  values.resize(2);
  // Step 2: both units, the tested one under guard.
  const ProbeInput input{compared.instruction, compared.control, values[0], values[1]};
  EvalRun run{&units, input, {}, {}};
  const GuardedEnd end = guard.Run(EvaluateTested, &run, run.progress);
  if (end != GuardedEnd::Finished) units.testedInstructions.Reset();
  const ProbeResult reference = ExecuteInstruction(units.referenceInstructions, input);
  // Step 3: the results, how far apart, and the verdict.
  const std::size_t width = NameWidth(units);
  out << ProbeName(compared.instruction, compared.control);
  for (std::size_t i = 0; i < operands.size(); ++i)
    out << "  "
        << "ab"[i] << " " << operands[i];
  out << '\n'
      << PadRight(units.testedInstructions.name, width) << "  "
      << (end == GuardedEnd::Finished ? ProbeResultText(shape.resultForm, run.tested)
                                      : GuardedEndText(end))
      << '\n'
      << PadRight(units.referenceInstructions.name, width) << "  "
      << ProbeResultText(shape.resultForm, reference) << '\n';
  if (end != GuardedEnd::Finished) {
    out << "stopped, FAIL\n";
    return 1;
  }
  if (run.tested == reference) {
    out << "identical\n";
    return 0;
  }
  const CaseJudgement judgement = JudgeComparedCase(input, run.tested, reference);
  if (judgement.verdict == Verdict::Exact) {
    out << "identical but for the flags the maker chooses, exact\n";
    return 0;
  }
  out << DistanceText(judgement.units);
  if (judgement.verdict == Verdict::Failed && run.tested.status != reference.status) {
    out << ": " << StatusDifferenceText(run.tested.status, reference.status);
  }
  out << ", " << VerdictText(judgement.verdict) << '\n';
  return judgement.verdict == Verdict::Failed ? 1 : 0;
}

// Returns the last line of a probe's evaluation: its verdict, and for one that failed with
// a result how far apart the values lie and which flags differ.
std::string ProbeVerdictText(const ProbeOutcome& outcome) {
  const InstructionProbe& probe = *outcome.probe;
  if (outcome.verdict != Verdict::Failed) {
    if (outcome.verdict != Verdict::OneUnit) return VerdictText(outcome.verdict);
    return DistanceText(1) + ", " + VerdictText(outcome.verdict);
  }
  if (outcome.end != GuardedEnd::Finished)
    return std::string(GuardedEndText(outcome.end)) + ", FAIL";
  if (probe.accepts == Acceptance::Trap) return "no trap at FWAIT, FAIL";
  ProbeResult withStatus = outcome.result;
  withStatus.status = probe.expected.status;
  std::string text =
      DistanceText(ResultsApart(ShapeOf(probe.instruction).resultForm, withStatus, probe.expected));
  if (outcome.result.status != probe.expected.status) {
    text += ": " + StatusDifferenceText(outcome.result.status, probe.expected.status);
  }
  return text + ", FAIL";
}

// Runs one operation on both units, the tested one under guard, and writes the operands,
// each result with its number text and how far apart they are; returns 1 when they lie
// further than one unit apart or the tested unit stopped.
int EvaluateOperation(TextSink& out, const CompareUnits& units, InstructionGuard& guard,
                      FloatOperation operation, std::span<const std::string> operands) {
  const TypedPattern a = *ParsePattern(operands[0]);
  const std::uint64_t b = operands.size() > 1 ? ParsePattern(operands[1])->bits : 0;
  OperationRun run{&units.tested, {"", operation, a.type, a.bits, b, 0}, 0, {}};
  const GuardedEnd end = guard.Run(EvaluateTestedOperation, &run, run.progress);
  const std::uint64_t tested = run.result;
  const std::uint64_t reference = EvaluateFloatCase(units.reference, run.floatCase);
  const std::size_t width = NameWidth(units);
  out << OperationName(operation) << " " << TypeName(a.type);
  for (std::size_t i = 0; i < operands.size(); ++i)
    out << "  "
        << "ab"[i] << " " << operands[i];
  out << '\n';
  out << PadRight(units.testedInstructions.name, width) << "  "
      << (end == GuardedEnd::Finished
              ? PatternText(tested, a.type) + "  " + ResultText(tested, a.type)
              : std::string(GuardedEndText(end)))
      << '\n'
      << PadRight(units.referenceInstructions.name, width) << "  " << PatternText(reference, a.type)
      << "  " << ResultText(reference, a.type) << '\n';
  if (end != GuardedEnd::Finished) {
    out << "stopped, FAIL\n";
    return 1;
  }
  const Agreement agreement = CompareResults(a.type, tested, reference);
  out << (agreement == Agreement::Identical
              ? "identical"
              : DistanceText(PatternsApart(a.type, tested, reference)))
      << '\n';
  return agreement == Agreement::Further ? 1 : 0;
}

}  // namespace

std::string QuotedName(const std::string& name) {
  return name.find(' ') == std::string::npos ? name : "'" + name + "'";
}

std::string EvalError(const std::string& name, std::span<const std::string> operands) {
  if (const auto compared = ComparedInstructionNamed(name)) {
    const InstructionShape& shape = ShapeOf(compared->instruction);
    if (operands.size() != static_cast<std::size_t>(shape.operandCount)) {
      return "--eval " + name + " needs " + std::to_string(shape.operandCount) + " operand" +
             (shape.operandCount == 1 ? "" : "s");
    }
    for (const std::string& operand : operands) {
      if (!ParseOperand(shape.operandForm, operand)) {
        return "--eval " + name + " needs operands such as " +
               OperandText(shape.operandForm, {0x8000000000000000, 0x3FFF}) + ", not '" + operand +
               "'";
      }
    }
    return "";
  }
  const auto operation = OperationNamed(name);
  if (!operation) {
    return "--eval needs an instruction of --compare --instructions or an operation of "
           "--compare, not '" +
           name + "'";
  }
  const std::size_t count = TakesTwoOperands(*operation) ? 2 : 1;
  if (operands.size() != count) {
    return "--eval " + QuotedName(name) + " needs " + std::to_string(count) + " operand" +
           (count == 1 ? "" : "s");
  }
  std::optional<Precision> type;
  for (const std::string& operand : operands) {
    const auto pattern = ParsePattern(operand);
    if (!pattern || (type && *type != pattern->type)) {
      return "--eval " + QuotedName(name) +
             " needs operands of 8 hex digits (Single) or 16 (Double), both alike, not '" +
             operand + "'";
    }
    type = pattern->type;
  }
  return "";
}

int RunProbeEvalMode(TextSink& out, const InstructionTable& table, InstructionGuard& guard,
                     const InstructionProbe& probe) {
  // Step 1: the probe, its operands and the state it starts from.
  const InstructionShape& shape = ShapeOf(probe.instruction);
  out << ProbeRowName(probe) << '\n';
  if (shape.operandCount > 0) {
    out << "  a " << OperandText(shape.operandForm, probe.a);
    if (shape.operandCount > 1) out << "  b " << OperandText(shape.operandForm, probe.b);
    out << '\n';
  }
  out << "  " << StateText({probe.instruction, probe.control, probe.a, probe.b, probe.depth})
      << '\n';
  // Step 2: the run, as --check runs it; an instruction the unit lacks runs nothing.
  const std::size_t width =
      std::max(std::string(table.name).size(), std::string("expected").size());
  if (!table.Supports(probe.instruction)) {
    out << PadRight(table.name, width) << "  " << kNotSupportedText << '\n';
    return 0;
  }
  const ProbeOutcome outcome = RunProbe(table, probe, guard);
  // Step 3: both results and the verdict.
  out << PadRight(table.name, width) << "  "
      << (outcome.end == GuardedEnd::Finished ? ProbeResultText(shape.resultForm, outcome.result)
                                              : GuardedEndText(outcome.end))
      << '\n'
      << PadRight("expected", width) << "  "
      << (probe.accepts == Acceptance::Trap ? GuardedEndText(GuardedEnd::ArithmeticTrap)
                                            : ProbeResultText(shape.resultForm, probe.expected))
      << '\n'
      << ProbeVerdictText(outcome) << '\n';
  return outcome.verdict == Verdict::Failed ? 1 : 0;
}

int RunEvalMode(TextSink& out, const CompareUnits& units, InstructionGuard& guard,
                const std::string& name, std::span<const std::string> operands) {
  if (const auto compared = ComparedInstructionNamed(name)) {
    return EvaluateInstruction(out, units, guard, *compared, operands);
  }
  return EvaluateOperation(out, units, guard, *OperationNamed(name), operands);
}

}  // namespace torvanix
