#include "probes/probe_report.h"

#include <algorithm>
#include <array>

#include "probes/probe_names.h"
#include "probes/probe_text.h"
#include "report/json_line.h"
#include "report/report_text.h"

namespace torvanix {

namespace {

// Returns the texts of an outcome's line; a stopped probe's result is its reason.
ProbeColumns ColumnsOf(const ProbeOutcome& outcome) {
  const InstructionProbe& probe = *outcome.probe;
  const InstructionShape& shape = ShapeOf(probe.instruction);
  ProbeColumns columns;
  columns[kMnemonic] = ProbeName(probe.instruction, probe.control);
  columns[kFirst] = shape.operandCount > 0 ? OperandText(shape.operandForm, probe.a) : "-";
  columns[kSecond] = shape.operandCount > 1 ? OperandText(shape.operandForm, probe.b) : "-";
  columns[kResult] = outcome.end == GuardedEnd::Finished
                         ? ProbeResultText(shape.resultForm, outcome.result)
                         : GuardedEndText(outcome.end);
  columns[kExpected] = probe.accepts == Acceptance::Trap
                           ? GuardedEndText(GuardedEnd::ArithmeticTrap)
                           : ProbeResultText(shape.resultForm, probe.expected);
  if (outcome.verdict == Verdict::NotSupported) {
    columns[kFirst] = columns[kSecond] = columns[kExpected] = "-";
    columns[kResult] = kNotSupportedText;
    columns[kNote] = "every probe of it left out";
    return columns;
  }
  columns[kVerdict] = VerdictText(outcome.verdict);
  columns[kNote] = probe.note;
  return columns;
}

// Returns true for a probe that expected the trap at FWAIT and ran on through it.
bool FailsWithoutTrap(const ProbeOutcome& outcome) {
  return outcome.probe->accepts == Acceptance::Trap && outcome.end == GuardedEnd::Finished;
}

// Returns true for a failed probe that would pass with the expected status word: its values
// are right, its flags or condition codes not.
bool FailsOnStatusAlone(const ProbeOutcome& outcome) {
  if (outcome.end != GuardedEnd::Finished || FailsWithoutTrap(outcome)) return false;
  ProbeResult withStatus = outcome.result;
  withStatus.status = outcome.probe->expected.status;
  return JudgeProbe(*outcome.probe, withStatus) != Verdict::Failed;
}

// Returns how many probes a tally counts.
int ProbeCount(const ProbeTally& tally) {
  return tally.exact + tally.oneUnit + tally.makersChoice + tally.failed;
}

using ColumnWidths = std::array<std::size_t, kColumns>;

// Returns the widest entry of each column of rows.
ColumnWidths WidthsOf(std::span<const ProbeColumns> rows) {
  ColumnWidths widths{};
  for (const ProbeColumns& row : rows) {
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  return widths;
}

// Writes one row, each column but the note padded to its width.
void WriteRow(TextSink& out, const ProbeColumns& row, const ColumnWidths& widths) {
  std::string line;
  for (std::size_t i = 0; i < kNote; ++i) line += PadRight(row[i], widths[i]) + "  ";
  out << line << row[kNote] << '\n';
}

}  // namespace

std::vector<ProbeTally> TallyProbes(std::span<const ProbeOutcome> outcomes) {
  std::vector<ProbeTally> tallies;
  for (const ProbeOutcome& outcome : outcomes) {
    const std::string mnemonic = ProbeName(outcome.probe->instruction, outcome.probe->control);
    auto tally = std::find_if(tallies.begin(), tallies.end(),
                              [&](const ProbeTally& t) { return t.mnemonic == mnemonic; });
    if (tally == tallies.end()) tally = tallies.insert(tallies.end(), {mnemonic});
    CountVerdict(*tally, outcome.verdict);
    if (outcome.verdict != Verdict::Failed) continue;
    if (FailsOnStatusAlone(outcome)) ++tally->failedOnStatus;
    if (FailsWithoutTrap(outcome)) ++tally->failedWithoutTrap;
  }
  return tallies;
}

void CountVerdict(ProbeTally& tally, Verdict verdict) {
  if (verdict == Verdict::Exact) ++tally.exact;
  if (verdict == Verdict::OneUnit) ++tally.oneUnit;
  if (verdict == Verdict::MakersChoice) ++tally.makersChoice;
  if (verdict == Verdict::Failed) ++tally.failed;
  if (verdict == Verdict::NotSupported) tally.notSupported = true;
}

void WriteProbeRows(TextSink& out, std::span<const ProbeColumns> rows) {
  const ColumnWidths widths = WidthsOf(rows);
  for (const ProbeColumns& row : rows) WriteRow(out, row, widths);
}

// The columns are made twice, for their widths and then for their line, so that a bare PC of
// a few megabytes never holds the texts of thousands of probes at once.
void WriteProbeLines(TextSink& out, std::span<const ProbeOutcome> outcomes) {
  ColumnWidths widths{};
  for (const ProbeOutcome& outcome : outcomes) {
    const ProbeColumns row = ColumnsOf(outcome);
    for (std::size_t i = 0; i < widths.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  for (const ProbeOutcome& outcome : outcomes) {
    WriteRow(out, ColumnsOf(outcome), widths);
    if (outcome.verdict == Verdict::Failed) {
      out << "      " << ProbeEvalCommand(*outcome.probe) << '\n';
    }
  }
}

void WriteProbeSummaries(TextSink& out, std::span<const ProbeTally> tallies) {
  std::size_t width = 0;
  for (const ProbeTally& tally : tallies) width = std::max(width, tally.mnemonic.size());
  for (const ProbeTally& tally : tallies) {
    if (tally.notSupported) {
      out << PadRight(tally.mnemonic, width) << "  " << kNotSupportedText << '\n';
      continue;
    }
    out << PadRight(tally.mnemonic, width) << "  " << ProbeCount(tally)
        << (ProbeCount(tally) == 1 ? " probe: " : " probes: ") << tally.exact << " exact, "
        << tally.oneUnit << " within 1 ulp, ";
    if (tally.makersChoice > 0) out << tally.makersChoice << " maker's choice, ";
    out << tally.failed << " failed";
    std::string why;
    if (tally.failedOnStatus > 0)
      why = std::to_string(tally.failedOnStatus) + " by the status word alone";
    if (tally.failedWithoutTrap > 0) {
      why += (why.empty() ? "" : ", ") + std::to_string(tally.failedWithoutTrap) +
             " with no trap at FWAIT";
    }
    if (!why.empty()) out << " (" << why << ")";
    out << '\n';
  }
}

void WriteProbeJson(std::ostream& out, std::span<const ProbeOutcome> outcomes,
                    std::span<const ProbeTally> tallies) {
  for (const ProbeOutcome& outcome : outcomes) {
    const ProbeColumns columns = ColumnsOf(outcome);
    const int operandCount = ShapeOf(outcome.probe->instruction).operandCount;
    JsonObject object;
    object["probe"] = columns[kMnemonic];
    object["operands"] = JsonObject::array();
    for (int i = 0; i < operandCount; ++i) object["operands"].push_back(columns[kFirst + i]);
    if (outcome.end == GuardedEnd::Finished) {
      object["result"] = columns[kResult];
    } else {
      object["result"] = nullptr;
      object["reason"] = columns[kResult];
    }
    object["expected"] = columns[kExpected];
    object["verdict"] = columns[kVerdict];
    object["note"] = columns[kNote];
    if (outcome.verdict == Verdict::Failed) object["eval"] = ProbeEvalCommand(*outcome.probe);
    WriteJsonLine(out, object);
  }
  for (const ProbeTally& tally : tallies) {
    WriteJsonLine(out, {{"instruction", tally.mnemonic},
                        {"probes", ProbeCount(tally)},
                        {"exact", tally.exact},
                        {"within_1_ulp", tally.oneUnit},
                        {"makers_choice", tally.makersChoice},
                        {"failed", tally.failed},
                        {"failed_by_status", tally.failedOnStatus},
                        {"failed_without_trap", tally.failedWithoutTrap}});
  }
}

}  // namespace torvanix
