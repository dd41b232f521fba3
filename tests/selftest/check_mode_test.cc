// --check: the software unit's report against its stored copy, any unit's against the
// tables by its rows and verdicts, another maker's x87 simulated, and units that miss.
#include "selftest/check_mode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/types.h"
#include "fpu/float_cases.h"
#include "fpu/float_unit.h"
#include "platform/signal_guard.h"
#include "probes/instruction_probe.h"
#include "probes/probe_names.h"
#include "probes/probe_text.h"
#include "report/report_text.h"
#include "selftest/self_test_checks.h"
#include "support/faulty_tables.h"
#include "support/float_units.h"
#include "support/other_x87.h"
#include "support/text_lines.h"

namespace torvanix {
namespace {

using testing::Lines;

struct Report {
  int status;
  std::string text;
};

// Runs the check on unit and the instruction table of its kind, or instructions.
Report RunCheck(const FloatUnit& unit, const CheckOptions& options,
                const InstructionTable* instructions = nullptr) {
  std::ostringstream out;
  SignalGuard guard(std::chrono::seconds(60));  // the probes' unmasked exceptions trap
  const int status = RunCheckMode(
      out, unit, instructions ? *instructions : InstructionTableOf(unit.kind), guard, options);
  return {status, out.str()};
}
Report RunCheck(const FloatUnit& unit, bool verbose) {
  return RunCheck(unit, {.verbose = verbose});
}

// The last line of a report in which failed of every case and probe failed.
std::string Summary(std::size_t failed, bool withCases = true) {
  const std::size_t cases = withCases ? SelfTestChecks().size() + FloatEdgeCases().size() : 0;
  const std::size_t total = cases + InstructionProbes().size();
  return std::to_string(total - failed) + " passed, " + std::to_string(failed) + " failed";
}

// The case name of every FAIL line: the text before the first two blanks.
std::vector<std::string> FailedNames(const std::string& text) {
  std::vector<std::string> names;
  for (const std::string& line : Lines(text)) {
    if (line.ends_with("  FAIL") || line.find("  FAIL  ") != std::string::npos) {
      names.push_back(line.substr(0, line.find("  ")));
    }
  }
  return names;
}

// The software unit's stored report: it computes in integers, so every machine gives it.
std::string StoredSoftwareReport() {
  std::ifstream in(TORVANIX_SELFTEST_DATA "/check_expected_software.txt");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(CheckModeTest, TheSoftwareUnitsReportIsTheStoredCopy) {
  const std::string stored = StoredSoftwareReport();
  ASSERT_FALSE(stored.empty()) << "the stored copy was not found";
  const Report report = RunCheck(SoftwareFloatUnit(), false);
  EXPECT_EQ(report.status, 0);
  EXPECT_EQ(report.text, stored);
  EXPECT_EQ(RunCheck(SoftwareFloatUnit(), false).text, report.text) << "a second run is the same";
}

// The columns of a report line, which stand at least two blanks apart.
std::vector<std::string> Columns(const std::string& line) {
  static const std::regex kGap("  +");
  std::vector<std::string> columns;
  std::sregex_token_iterator column(line.begin(), line.end(), kGap, -1);
  for (; column != std::sregex_token_iterator(); ++column) columns.push_back(*column);
  return columns;
}

// Any unit's report, an x87's whose last bits are its own included: a line per case and
// probe of the tables, in their order, with their operands and expected results, each
// passing; the results themselves are the unit's.
TEST(CheckModeTest, EveryCaseAndProbePassesOnTheTablesRows) {
  const Report report = RunCheck(testing::TestFloatUnit(), false);
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> lines = Lines(report.text);
  const std::size_t checks = SelfTestChecks().size(), edges = FloatEdgeCases().size();
  ASSERT_GT(lines.size(), checks + edges + InstructionProbes().size());
  for (std::size_t i = 0; i < checks + edges; ++i) {
    const std::vector<std::string> columns = Columns(lines[i]);
    ASSERT_EQ(columns.size(), 8U) << lines[i];
    if (i < checks) {
      EXPECT_EQ(columns[0], std::string("self-test ") + SelfTestChecks()[i].name);
    } else {
      const FloatCase& edge = FloatEdgeCases()[i - checks];
      EXPECT_EQ(columns[0], edge.name);
      EXPECT_EQ(columns[5], PatternText(edge.expected, edge.type)) << lines[i];
    }
    EXPECT_EQ(columns[7], "PASS") << lines[i];
  }
  for (std::size_t i = 0; i < InstructionProbes().size(); ++i) {
    const InstructionProbe& probe = InstructionProbes()[i];
    const InstructionShape& shape = ShapeOf(probe.instruction);
    const std::string& line = lines[checks + edges + i];
    const std::vector<std::string> columns = Columns(line);
    ASSERT_EQ(columns.size(), 7U) << line;
    EXPECT_EQ(columns[0], ProbeName(probe.instruction, probe.control)) << line;
    EXPECT_EQ(columns[1], shape.operandCount > 0 ? OperandText(shape.operandForm, probe.a) : "-");
    EXPECT_EQ(columns[2], shape.operandCount > 1 ? OperandText(shape.operandForm, probe.b) : "-");
    const std::string expected = probe.accepts == Acceptance::Trap
                                     ? GuardedEndText(GuardedEnd::ArithmeticTrap)
                                     : ProbeResultText(shape.resultForm, probe.expected);
    EXPECT_EQ(columns[4], expected) << line;
    EXPECT_NE(columns[5], VerdictText(Verdict::Failed)) << line;
    EXPECT_EQ(columns[6], probe.note);
  }
  EXPECT_EQ(lines.back(), Summary(0));
}

// Another maker's x87, simulated: the primitives one unit off on the hard probes and partial
// steps of 63 quotient bits. It passes, each difference counted where it belongs.
TEST(CheckModeTest, AnotherMakersX87PassesWithItsDifferencesCounted) {
  const InstructionTable other = testing::OtherX87Table();
  const Report report = RunCheck(SoftwareFloatUnit(), {.instructionsOnly = true}, &other);
  EXPECT_EQ(report.status, 0);
  const std::vector<std::string> lines = Lines(report.text);
  const std::pair<const char*, const char*> summaries[] = {
      {"fprem", "60 probes: 55 exact, 0 within 1 ulp, 5 maker's choice, 0 failed"},
      {"fptan", "33 probes: 28 exact, 3 within 1 ulp, 2 maker's choice, 0 failed"},
      {"fpatan", "48 probes: 46 exact, 2 within 1 ulp, 0 failed"},
      {"fyl2x", "64 probes: 61 exact, 3 within 1 ulp, 0 failed"},
      {"f2xm1", "32 probes: 27 exact, 2 within 1 ulp, 3 maker's choice, 0 failed"},
  };
  for (const auto& summary : summaries) {
    const std::string start = std::string(summary.first) + " ";
    const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& text) {
      return text.starts_with(start) && text.find(" probes: ") != text.npos;
    });
    ASSERT_NE(line, lines.end()) << summary.first;
    EXPECT_TRUE(line->ends_with(summary.second)) << *line;
  }
  EXPECT_EQ(lines.back(), Summary(0, false));
}

// Verbose adds the difference to the seven accuracy lines only; cosine and tangent miss
// their references by one unit in the last place and still pass.
TEST(CheckModeTest, VerboseAddsTheAccuracyDifferences) {
  const std::vector<std::string> plain = Lines(RunCheck(testing::TestFloatUnit(), false).text);
  const std::vector<std::string> verbose = Lines(RunCheck(testing::TestFloatUnit(), true).text);
  ASSERT_EQ(verbose.size(), plain.size());
  const char* differences[] = {
      " 0", " 1.110223024625157D-16", " 2.220446049250313D-16", " 0", " 0", " 0", " 0"};
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(verbose[i], plain[i] + "  difference" + differences[i]);
  }
  for (std::size_t i = 7; i < plain.size(); ++i) EXPECT_EQ(verbose[i], plain[i]);
}

// One unit in the last place high, but only for the given operands.
Double ArctangentOfOneHigh(const Double& x) {
  const Double value = testing::TestFloatUnit().ArctangentDouble(x);
  return x == 1 ? DoubleFromBits(DoubleBits(value) + 1) : value;
}
Double PowerOfBaseTwentyHigh(const Double& x, const Double& y) {
  const Double value = testing::TestFloatUnit().PowerDouble(x, y);
  return y == 20 ? DoubleFromBits(DoubleBits(value) + 1) : value;
}

TEST(CheckModeTest, AMissedCaseFailsItsLineAndTheStatus) {
  struct Miss {
    const char* what;
    void (*spoil)(FloatUnit& unit);
    std::vector<std::string> failed;
    const char* wrongResult;  // the pattern the FAIL line shows
    std::size_t failedCount;
  };
  const Miss misses[] = {
      // Within the accuracy check's tolerance, but not the bit-exact edge case.
      {"atan 1",
       [](FloatUnit& u) { u.ArctangentDouble = ArctangentOfOneHigh; },
       {"atan 1"},
       "3FE921FB54442D19",
       1},
      // 16384 away: the accuracy check fails too.
      {"9.99 ^ 20",
       [](FloatUnit& u) { u.PowerDouble = PowerOfBaseTwentyHigh; },
       {"self-test power", "9.99 ^ 20"},
       "4415412427B83F21",
       2},
  };
  for (const Miss& miss : misses) {
    SCOPED_TRACE(miss.what);
    FloatUnit unit = testing::TestFloatUnit();
    miss.spoil(unit);
    const Report report = RunCheck(unit, true);
    EXPECT_EQ(report.status, 1);
    EXPECT_EQ(FailedNames(report.text), miss.failed);
    for (const std::string& line : Lines(report.text)) {
      if (line.starts_with(miss.failed.back() + " ")) {
        EXPECT_NE(line.find(miss.wrongResult), std::string::npos) << line;
      }
    }
    EXPECT_EQ(Lines(report.text).back(), Summary(miss.failedCount));
  }
}

TEST(CheckModeTest, APowerMissPrintsItsDifference) {
  FloatUnit unit = testing::TestFloatUnit();
  unit.PowerDouble = PowerOfBaseTwentyHigh;
  const std::vector<std::string> lines = Lines(RunCheck(unit, true).text);
  EXPECT_TRUE(lines[6].ends_with("  FAIL  difference 16384")) << lines[6];
}

// The probes follow the cases, one line each, then a summary line per instruction; with
// --instructions they stand alone.
TEST(CheckModeTest, TheProbesFollowTheCasesOrStandAlone) {
  const std::vector<std::string> whole = Lines(RunCheck(testing::TestFloatUnit(), false).text);
  const Report alone = RunCheck(testing::TestFloatUnit(), {.instructionsOnly = true});
  const std::vector<std::string> probes = Lines(alone.text);
  EXPECT_EQ(alone.status, 0);
  const std::size_t cases = SelfTestChecks().size() + FloatEdgeCases().size();
  ASSERT_EQ(whole.size(), cases + probes.size());
  EXPECT_TRUE(std::equal(probes.begin(), probes.end() - 1, whole.begin() + cases));
  EXPECT_EQ(Columns(probes.front())[0], "fld m32") << probes.front();
  EXPECT_EQ(Columns(probes.front())[1], "3F800000") << probes.front();
  EXPECT_EQ(probes.back(), Summary(0, false));
  EXPECT_EQ(whole.back(), Summary(0));
  const auto fnstcw = std::find_if(probes.begin(), probes.end(), [](const std::string& line) {
    return line.starts_with("fnstcw ");
  });
  ASSERT_NE(fnstcw, probes.end());
  EXPECT_NE(fnstcw->find("037F"), std::string::npos) << *fnstcw;
}

// Returns a probe's name without its control word: "fadd/pc24" is "fadd".
std::string BaseName(const std::string& name) {
  return name.substr(0, name.find('/'));
}

// The mnemonics of the summary lines that count a failed probe.
std::vector<std::string> SummariesWithFailures(const std::string& text) {
  std::vector<std::string> mnemonics;
  for (const std::string& line : Lines(text)) {
    const bool summary = line.find(" probes: ") != std::string::npos;
    if (summary && !line.ends_with(" 0 failed")) {
      mnemonics.push_back(line.substr(0, line.find("  ")));
    }
  }
  return mnemonics;
}

TEST(CheckModeTest, AFaultyInstructionFailsItsProbesAndItsSummaryNamesIt) {
  using testing::Spoilt;
  struct Fault {
    InstructionTable table;
    const char* mnemonic;
  };
  const Fault faults[] = {
      {Spoilt(Instruction::PartialTangent, testing::TangentTo53Bits), "fptan"},
      {Spoilt(Instruction::Add, testing::At53Bits<Instruction::Add>), "fadd"},
      {Spoilt(Instruction::SquareRoot, testing::SquareRootOneUnitHigh), "fsqrt"},
      {Spoilt(Instruction::PartialRemainder, testing::RemainderOfShortSteps), "fprem"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.mnemonic);
    const Report report = RunCheck(testing::TestFloatUnit(), {}, &fault.table);
    EXPECT_EQ(report.status, 1);
    // The instruction's rows fail under every control word, and only its rows.
    const std::vector<std::string> failed = FailedNames(report.text);
    ASSERT_FALSE(failed.empty());
    for (const std::string& name : failed) EXPECT_EQ(BaseName(name), fault.mnemonic);
    for (const std::string& name : SummariesWithFailures(report.text)) {
      EXPECT_EQ(BaseName(name), fault.mnemonic);
    }
    EXPECT_EQ(Lines(report.text).back(), Summary(failed.size()));
  }
}

// A unit that never sets a flag, as some emulators: every probe line that fails is followed by
// the command that replays that probe, in text and in JSON, and FWAIT's summary says that no
// trap came, apart from the failures of the status word alone.
TEST(CheckModeTest, EveryFailedProbeIsFollowedByTheCommandThatReplaysIt) {
  const InstructionTable table = testing::NeverSettingAFlag();
  const Report report = RunCheck(testing::TestFloatUnit(), {.instructionsOnly = true}, &table);
  EXPECT_EQ(report.status, 1);
  const std::vector<std::string> lines = Lines(report.text);
  std::size_t failed = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("  FAIL  ") == std::string::npos) continue;
    ++failed;
    const std::string prefix = "      torvanix --eval --probe ";
    ASSERT_TRUE(lines[i + 1].starts_with(prefix)) << lines[i + 1];
    const std::string quoted = lines[i + 1].substr(prefix.size());
    const FoundProbe found = FindProbe(InstructionProbes(), quoted.substr(1, quoted.size() - 2));
    ASSERT_NE(found.probe, nullptr) << found.error;
    EXPECT_TRUE(
        lines[i].starts_with(ProbeName(found.probe->instruction, found.probe->control) + " ") &&
        lines[i].ends_with("  " + std::string(found.probe->note)))
        << lines[i] << "\n"
        << lines[i + 1];
  }
  EXPECT_GT(failed, 0U);
  EXPECT_EQ(lines.back(), Summary(failed, false));
  const auto fwait = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("fwait ") && line.find(" probes: ") != std::string::npos;
  });
  ASSERT_NE(fwait, lines.end());
  EXPECT_TRUE(fwait->ends_with("8 failed (1 by the status word alone, 7 with no trap at FWAIT)"))
      << *fwait;
  const Report json =
      RunCheck(testing::TestFloatUnit(), {.json = true, .instructionsOnly = true}, &table);
  std::size_t replayed = 0;
  for (const std::string& line : Lines(json.text)) {
    const bool fails = line.find("\"verdict\":\"FAIL\"") != std::string::npos;
    EXPECT_EQ(line.find("\"eval\":\"torvanix --eval --probe ") != std::string::npos, fails) << line;
    replayed += fails ? 1 : 0;
  }
  EXPECT_EQ(replayed, failed);
}

// Stops the given run (counted from 1) with end, as a trap would; runs the others.
class StopsOneRun final : public InstructionGuard {
 public:
  StopsOneRun(int which, GuardedEnd end) : which_(which), end_(end) {}
  GuardedEnd Run(void (*body)(void*), void* context, const GuardedProgress& progress) override {
    if (++runs_ == which_) return end_;
    return signals_.Run(body, context, progress);  // the probes' unmasked exceptions trap
  }

  std::unique_ptr<InstructionGuard> ForAnotherThread() override {
    return std::make_unique<UnguardedRun>();
  }

 private:
  SignalGuard signals_{std::chrono::seconds(60)};
  int which_;
  GuardedEnd end_;
  int runs_ = 0;
};

TEST(CheckModeTest, ACaseThatNeverFinishesFailsWithItsReason) {
  std::ostringstream out;
  const FloatUnit& unit = testing::TestFloatUnit();
  StopsOneRun guard(8, GuardedEnd::IllegalInstruction);  // the first edge case
  EXPECT_EQ(RunCheckMode(out, unit, InstructionTableOf(unit.kind), guard, {}), 1);
  const std::vector<std::string> lines = Lines(out.str());
  const std::string& stopped = lines[SelfTestChecks().size()];
  EXPECT_TRUE(stopped.starts_with(FloatEdgeCases()[0].name)) << stopped;
  EXPECT_NE(stopped.find("  -                 7F800000          illegal instruction"),
            std::string::npos)
      << stopped;
  EXPECT_TRUE(stopped.ends_with("  FAIL")) << stopped;
  EXPECT_EQ(lines.back(), Summary(1));
}

// A unit that holds its registers as Doubles, as DOSBox does: +inf comes back with a Double's
// exponent, and a 64-bit significand rounded to 53 bits.
ExtendedBits HeldAsDouble(ExtendedBits bits) {
  if (bits == ExtendedBits{0x8000000000000000, 0x7FFF}) return {0x8000000000000000, 0x43FF};
  const std::uint64_t half = std::uint64_t{1} << 10;
  const std::uint64_t kept = bits.significand & ~(2 * half - 1);
  return {(bits.significand & (2 * half - 1)) >= half ? kept + 2 * half : kept, bits.signExponent};
}
ExtendedBits HeldOnlyAfterOneValue(ExtendedBits bits) {
  if (bits.signExponent != 0x7FFF) testing::ExecuteIllegalInstruction();
  return bits;
}

TEST(CheckModeTest, AUnitThatCannotHoldAnEightyBitValueSaysSoFirst) {
  struct Fault {
    ExtendedBits (*loadStore)(ExtendedBits);
    const char* first;
  };
  const Fault faults[] = {
      {HeldAsDouble,
       "FLD/FSTP m80 of +inf gives 43FF:8000000000000000: every probe below "
       "starts from a state this unit cannot hold"},
      {HeldOnlyAfterOneValue,
       "FLD/FSTP m80 of 1 + 2^-63 gives illegal instruction: every probe "
       "below starts from a state this unit cannot hold"},
  };
  for (const Fault& fault : faults) {
    InstructionTable table = testing::SoundTable();
    table.LoadStore = fault.loadStore;
    const Report report = RunCheck(testing::TestFloatUnit(), {.instructionsOnly = true}, &table);
    const std::vector<std::string> lines = Lines(report.text);
    EXPECT_EQ(lines.front(), fault.first);
    EXPECT_EQ(lines.back(), Summary(0, false)) << "the sentence counts as no probe";
    const Report json =
        RunCheck(testing::TestFloatUnit(), {.json = true, .instructionsOnly = true}, &table);
    EXPECT_EQ(Lines(json.text).front(), std::string("{\"finding\":\"") + fault.first + "\"}");
  }
  EXPECT_EQ(Lines(RunCheck(SoftwareFloatUnit(), false).text).size(),
            Lines(StoredSoftwareReport()).size())
      << "a unit that holds every value adds no line";
}

TEST(CheckModeTest, JsonGivesOneObjectPerLineOfTheReport) {
  const std::vector<std::string> text = Lines(RunCheck(testing::TestFloatUnit(), false).text);
  const std::vector<std::string> json =
      Lines(RunCheck(testing::TestFloatUnit(), {.json = true}).text);
  ASSERT_EQ(json.size(), text.size());
  const std::size_t cases = SelfTestChecks().size() + FloatEdgeCases().size();
  const std::size_t probes = InstructionProbes().size();
  for (std::size_t i = 0; i < json.size(); ++i) {
    const char* start = i < cases             ? "{\"case\":"
                        : i < cases + probes  ? "{\"probe\":"
                        : i + 1 < json.size() ? "{\"instruction\":"
                                              : "{\"passed\":";
    EXPECT_TRUE(json[i].starts_with(start) && json[i].ends_with("}")) << json[i];
  }
  EXPECT_EQ(json.back(), "{\"passed\":" + std::to_string(cases + probes) + ",\"failed\":0}");
}

}  // namespace
}  // namespace torvanix
