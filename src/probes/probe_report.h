// The probe report: one line per probe, one summary line per instruction, as aligned text
// or as JSON lines.
#pragma once

#include <array>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "freestanding/text_sink.h"
#include "probes/probe_runner.h"

namespace torvanix {

// How the probes of one mnemonic came out.
struct ProbeTally {
  std::string mnemonic;
  int exact = 0;
  int oneUnit = 0;
  int makersChoice = 0;
  int failed = 0;
  int failedOnStatus = 0;     // of the failed, those whose values pass: the status word alone
  int failedWithoutTrap = 0;  // of the failed, those that expected a trap at FWAIT and ran on
  bool notSupported = false;  // the unit does not have the instruction: nothing ran
};

// Returns one tally per mnemonic, in the order the mnemonics first appear.
std::vector<ProbeTally> TallyProbes(std::span<const ProbeOutcome> outcomes);

// Adds verdict to tally: one more probe exact, within 1 ulp, of the maker's choice or failed,
// or the instruction not supported.
void CountVerdict(ProbeTally& tally, Verdict verdict);

// What a report says of an instruction the unit does not have.
inline constexpr const char* kNotSupportedText = "not supported by this CPU";

// The texts of one probe line, before padding: mnemonic, first and second operand, result,
// expected result, verdict and note.
enum ProbeColumn { kMnemonic, kFirst, kSecond, kResult, kExpected, kVerdict, kNote, kColumns };
using ProbeColumns = std::array<std::string, kColumns>;

// Writes one line per row, each column but the note padded to its widest entry.
void WriteProbeRows(TextSink& out, std::span<const ProbeColumns> rows);

// Writes one line per probe: mnemonic, operands (- where it takes none), the result (or
// why there is none), the expected result, the verdict and the probe's note, each column
// padded to its widest entry; below a probe that failed, the command that replays it.
void WriteProbeLines(TextSink& out, std::span<const ProbeOutcome> outcomes);

// Writes one line per tally: "fptan    14 probes: 13 exact, 1 within 1 ulp, 0 failed", with
// ", 2 maker's choice" before the failures where there are any, and after them, in
// parentheses, how many failed with values that pass (" 3 by the status word alone") and
// how many expected a trap at FWAIT that never came (" 6 with no trap at FWAIT").
void WriteProbeSummaries(TextSink& out, std::span<const ProbeTally> tallies);

// Writes one JSON object per probe (a failed one with the command that replays it) and then
// one per tally.
void WriteProbeJson(std::ostream& out, std::span<const ProbeOutcome> outcomes,
                    std::span<const ProbeTally> tallies);

}  // namespace torvanix
