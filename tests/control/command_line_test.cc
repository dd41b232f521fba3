// The command line: what each argument list asks for, and the statuses of the simple modes.
#include "control/command_line.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/float_units.h"

namespace torvanix {
namespace {

CommandLine Parse(const std::vector<const char*>& arguments) {
  return ParseCommandLine(arguments);
}

TEST(CommandLineTest, AcceptedArgumentLists) {
  struct Case {
    std::vector<const char*> arguments;
    RunMode mode;
    bool verbose;
    bool json;
    int repeat;
    UnitKind unit = kDefaultUnit;
    bool instructions = false;
  };
  const Case cases[] = {
      {{}, RunMode::Interactive, false, false, 0},
      {{"--check"}, RunMode::Check, false, false, 0},
      {{"--verbose", "--check"}, RunMode::Check, true, false, 0},
      {{"--check", "--json"}, RunMode::Check, false, true, 0},
      {{"--instructions", "--check", "--json"}, RunMode::Check, false, true, 0, kDefaultUnit, true},
      {{"--bench"}, RunMode::Bench, false, false, 0},
      {{"--bench", "--json", "--repeat", "5"}, RunMode::Bench, false, true, 5},
      {{"--repeat=1000", "--bench"}, RunMode::Bench, false, false, 1000},
      {{"--help"}, RunMode::Help, false, false, 0},
      {{"--version"}, RunMode::Version, false, false, 0},
      {{"--unit", "software"}, RunMode::Interactive, false, false, 0, UnitKind::Software},
      {{"--check", "--unit=software"}, RunMode::Check, false, false, 0, UnitKind::Software},
      {{"--unit", "software", "--bench", "--json"},
       RunMode::Bench,
       false,
       true,
       0,
       UnitKind::Software},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    SCOPED_TRACE(line.error);
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.verbose, c.verbose);
    EXPECT_EQ(line.json, c.json);
    EXPECT_EQ(line.repeat, c.repeat);
    EXPECT_EQ(line.unit, c.unit);
    EXPECT_EQ(line.instructions, c.instructions);
  }
}

// The hardware unit and the comparison need an x87; where the build has one, both parse.
TEST(CommandLineTest, TheHardwareUnitAndTheComparisonWhereThereIsAnX87) {
  const CommandLine hardware = Parse({"--check", "--unit", "hardware"});
  const CommandLine compare = Parse({"--seed=18446744073709551615", "--compare", "1000000000"});
  const CommandLine noSeed = Parse({"--compare=7"});
  const CommandLine instructions = Parse({"--instructions", "--compare", "9"});
  if constexpr (kHasHardwareUnit) {
    EXPECT_EQ(hardware.mode, RunMode::Check);
    EXPECT_EQ(hardware.unit, UnitKind::Hardware);
    EXPECT_EQ(compare.mode, RunMode::Compare) << compare.error;
    EXPECT_EQ(compare.compareCount, 1000000000U);
    EXPECT_EQ(compare.seed, 18446744073709551615U);
    EXPECT_EQ(noSeed.compareCount, 7U);
    EXPECT_EQ(noSeed.seed, 1U);
    EXPECT_EQ(instructions.mode, RunMode::Compare);
    EXPECT_TRUE(instructions.instructions);
  } else {
    EXPECT_EQ(hardware.error,
              "--unit hardware needs an x87, and this build has none: software is the only unit");
    EXPECT_EQ(compare.error,
              "--compare needs an x87 to compare the software unit with, and this build has none");
  }
}

// The comparison's modifiers, and the files of --merge and the operands of --eval, which
// follow their mode.
TEST(CommandLineTest, TheComparisonsAndTheirModifiers) {
  const CommandLine merge = Parse({"--merge", "a.json", "b.json", "--svg", "x.svg", "c.json"});
  EXPECT_EQ(merge.mode, RunMode::Merge) << merge.error;
  EXPECT_EQ(merge.files, (std::vector<std::string>{"a.json", "b.json", "c.json"}));
  EXPECT_EQ(merge.svg, "x.svg");
  // Its options may come first, as any mode's: --json is no file.
  for (const CommandLine& first : {Parse({"--merge", "--json", "a.json", "b.json"}),
                                   Parse({"--json", "--merge", "a.json", "b.json"})}) {
    EXPECT_EQ(first.mode, RunMode::Merge) << first.error;
    EXPECT_TRUE(first.json);
    EXPECT_EQ(first.files, (std::vector<std::string>{"a.json", "b.json"}));
  }
  // A probe by its name, in any case, or by the start of one name alone, on either unit, with or
  // without an x87.
  const CommandLine probe = Parse({"--unit", "software", "--eval", "--probe", "FADD: ST(1) empty"});
  EXPECT_EQ(probe.mode, RunMode::Eval) << probe.error;
  EXPECT_EQ(probe.evalProbe, "FADD: ST(1) empty");
  EXPECT_EQ(probe.unit, UnitKind::Software);
  EXPECT_TRUE(probe.evalName.empty());
  if constexpr (!kHasHardwareUnit) {
    EXPECT_EQ(Parse({"--eval", "fsqrt", "4000:8000000000000000"}).error,
              "--eval needs an x87 to compare the software unit with, and this build has none");
    return;
  }
  const CommandLine random =
      Parse({"--compare", "100", "--jobs", "4", "--shard=2/8", "--json", "--only", "square root"});
  EXPECT_EQ(random.mode, RunMode::Compare) << random.error;
  EXPECT_EQ(random.jobs, 4);
  EXPECT_EQ(random.shard.part, 2U);
  EXPECT_EQ(random.shard.parts, 8U);
  EXPECT_EQ(random.only, "square root");
  const CommandLine exhaustive = Parse({"--compare", "--exhaustive", "sine", "--jobs=2"});
  EXPECT_EQ(exhaustive.mode, RunMode::Compare) << exhaustive.error;
  EXPECT_EQ(exhaustive.compareCount, 0U);
  EXPECT_EQ(exhaustive.exhaustive, "sine");
  const CommandLine eval =
      Parse({"--eval", "fadd", "3FFF:8000000000000000", "3fff:c000000000000000"});
  EXPECT_EQ(eval.mode, RunMode::Eval) << eval.error;
  EXPECT_EQ(eval.evalName, "fadd");
  EXPECT_EQ(eval.evalOperands.size(), 2U);
  EXPECT_EQ(Parse({"--eval", "fstp m32", "3FFF:8000000000000000"}).error, "");
  EXPECT_EQ(Parse({"--eval", "power", "40000000", "41200000"}).error, "");
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case rejected[] = {
      {{"--compare"}, "--compare needs a count, or --exhaustive and an operation"},
      {{"--compare", "5", "extra"}, "unknown argument 'extra'"},
      {{"--compare", "5", "--jobs", "0"}, "--jobs needs a count from 1 to 4096, not '0'"},
      {{"--compare", "5", "--shard", "0/4"},
       "--shard needs K/N, part K of N parts with 1 <= K <= N <= 1000000, not '0/4'"},
      {{"--compare", "5", "--shard", "5/4"},
       "--shard needs K/N, part K of N parts with 1 <= K <= N <= 1000000, not '5/4'"},
      {{"--compare", "5", "--shard", "4"},
       "--shard needs K/N, part K of N parts with 1 <= K <= N <= 1000000, not '4'"},
      {{"--compare", "5", "--only", "cube root"},
       "--only needs an operation of --compare, such as 'square root', not 'cube root'"},
      {{"--compare", "5", "--only", "fadd"},
       "--only needs an operation of --compare, such as 'square root', not 'fadd'"},
      {{"--compare", "5", "--instructions", "--only", "sine"},
       "--only needs an instruction of --compare --instructions, such as fadd, not 'sine'"},
      {{"--compare", "--exhaustive", "power"},
       "--exhaustive needs an operation of one operand (square root, sine, cosine, tangent, "
       "arctangent, exponential or natural log), not 'power'"},
      {{"--compare", "5", "--exhaustive", "sine"},
       "--exhaustive runs every operand, so --compare takes no count"},
      {{"--compare", "--exhaustive", "sine", "--instructions"},
       "--exhaustive runs an operation, and --instructions instructions"},
      {{"--compare", "--exhaustive", "sine", "--seed", "2"},
       "--seed fixes random operands, and --exhaustive draws none"},
      {{"--eval", "fadd", "3FFF:8000000000000000"}, "--eval fadd needs 2 operands"},
      {{"--eval", "fsqrt", "3FFF8000000000000000"},
       "--eval fsqrt needs operands such as 3FFF:8000000000000000, not '3FFF8000000000000000'"},
      {{"--eval", "cube root", "40000000"},
       "--eval needs an instruction of --compare --instructions or an operation of --compare, "
       "not 'cube root'"},
      {{"--eval", "power", "40000000", "4024000000000000"},
       "--eval power needs operands of 8 hex digits (Single) or 16 (Double), both alike, not "
       "'4024000000000000'"},
      {{"--eval"}, "--eval needs an instruction or operation, or --probe"},
      {{"--eval", "fadd", "--probe", "fadd: ST(1) empty"},
       "--eval --probe runs a probe on its own operands, so --eval takes no name"},
      {{"--eval", "--probe", "fadd: ST(1) empty", "3FFF:8000000000000000"},
       "unknown argument '3FFF:8000000000000000'"},
      {{"--eval", "--probe", "fadd: a cube root"},
       "--probe needs the name of a probe as --check writes it before its note, such as "
       "'fadd: +0 as a', not 'fadd: a cube root'"},
      {{"--eval", "--probe", "fadd: +0"},
       "--probe 'fadd: +0' starts the names of 3 probes; give more of one"},
      {{"--eval", "--probe="}, "--probe needs a probe's name"},
      {{"--unit", "software", "--eval", "fadd", "3FFF:8000000000000000", "3FFF:8000000000000000"},
       "--unit goes with --eval --probe, and --eval NAME runs both units"},
  };
  for (const Case& c : rejected) {
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.mode, RunMode::Usage) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLineTest, PatienceIsSecondsWithUpToSixDecimals) {
  struct Case {
    const char* text;
    std::chrono::microseconds patience;  // zero: refused
  };
  const Case cases[] = {
      {"30", std::chrono::seconds(30)},
      {"0.25", std::chrono::milliseconds(250)},
      {"0.001", std::chrono::milliseconds(1)},
      {"86400", std::chrono::hours(24)},
      {"2.000001", std::chrono::microseconds(2000001)},
      {"0", {}},
      {"0.000999", {}},
      {"86400.000001", {}},
      {"1.2345678", {}},
      {".5", {}},
      {"5.", {}},
      {"1e3", {}},
      {"-1", {}},
      {"+1", {}},
      {"", {}},
      {"99999999999999999999", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const CommandLine line = Parse({"--check", "--patience", c.text});
    if (c.patience.count() != 0) {
      EXPECT_EQ(line.mode, RunMode::Check) << line.error;
      EXPECT_EQ(line.patience, c.patience);
    } else {
      EXPECT_EQ(line.error,
                "--patience needs seconds from 0.001 to 86400, not '" + std::string(c.text) + "'");
    }
  }
  EXPECT_EQ(Parse({"--check"}).patience.count(), 0);
}

TEST(CommandLineTest, RejectedArgumentListsSayWhy) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--frob"}, "unknown argument '--frob'"},
      {{""}, "unknown argument ''"},
      {{"-check"}, "unknown argument '-check'"},
      {{"--check=yes"}, "unknown argument '--check=yes'"},
      {{"--check", "extra"}, "unknown argument 'extra'"},
      {{"--check", "--bench"},
       "only one of --check, --bench, --compare, --merge, --eval, --help and --version"},
      {{"--help", "--version"},
       "only one of --check, --bench, --compare, --merge, --eval, --help and --version"},
      {{"--check", "--check"}, "--check given twice"},
      {{"--bench", "--repeat", "2", "--repeat=3"}, "--repeat given twice"},
      {{"--verbose"}, "--verbose goes only with --check"},
      {{"--bench", "--verbose"}, "--verbose goes only with --check"},
      {{"--json"}, "--json goes only with --bench, --check, --compare or --merge"},
      {{"--bench", "--instructions"}, "--instructions goes only with --check or --compare"},
      {{"--check", "--repeat", "2"}, "--repeat goes only with --bench"},
      {{"--bench", "--repeat"}, "--repeat needs a count"},
      {{"--bench", "--repeat", "0"}, "--repeat needs a count from 1 to 1000, not '0'"},
      {{"--bench", "--repeat", "-3"}, "--repeat needs a count from 1 to 1000, not '-3'"},
      {{"--bench", "--repeat", "+3"}, "--repeat needs a count from 1 to 1000, not '+3'"},
      {{"--bench", "--repeat", "3x"}, "--repeat needs a count from 1 to 1000, not '3x'"},
      {{"--bench", "--repeat", "1001"}, "--repeat needs a count from 1 to 1000, not '1001'"},
      {{"--bench", "--repeat", "99999999999"},
       "--repeat needs a count from 1 to 1000, not '99999999999'"},
      {{"--bench", "--repeat="}, "--repeat needs a count from 1 to 1000, not ''"},
      {{"--bench", "--repeat", "--json"}, "--repeat needs a count from 1 to 1000, not '--json'"},
      {{"--unit"}, "--unit needs hardware or software"},
      {{"--unit", "x87"}, "--unit needs hardware or software, not 'x87'"},
      {{"--unit=Software"}, "--unit needs hardware or software, not 'Software'"},
      {{"--unit", "software", "--unit", "software"}, "--unit given twice"},
      {{"--help", "--unit", "software"},
       "--unit goes only with the menus, --check, --bench or --eval"},
      {{"--merge"}, "--merge needs files"},
      {{"--check", "--svg", "x.svg"}, "--svg goes only with --compare or --merge"},
      {{"--bench", "--jobs", "2"}, "--jobs goes only with --compare"},
      {{"--compare", "0"}, "--compare needs a count from 1 to 1000000000, not '0'"},
      {{"--compare", "1000000001"},
       "--compare needs a count from 1 to 1000000000, not '1000000001'"},
      {{"--check", "--compare", "5"},
       "only one of --check, --bench, --compare, --merge, --eval, --help and --version"},
      {{"--seed", "5"}, "--seed goes only with --compare"},
      {{"--check", "--seed=5"}, "--seed goes only with --compare"},
      {{"--seed"}, "--seed needs a number"},
      {{"--seed", "-1"}, "--seed needs a number from 0 to 18446744073709551615, not '-1'"},
      {{"--seed", "18446744073709551616"},
       "--seed needs a number from 0 to 18446744073709551615, not '18446744073709551616'"},
      {{"--verbose=1", "--check"}, "unknown argument '--verbose=1'"},
      {{"--bench", "--patience", "5"}, "--patience goes only with --check, --compare or --eval"},
      {{"--check", "--patience"}, "--patience needs seconds"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.arguments);
    EXPECT_EQ(line.mode, RunMode::Usage) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

// --verbose adds the accuracy checks' differences, and --check --instructions runs no
// accuracy check: the pair is refused rather than quietly ignored.
TEST(CommandLineTest, VerboseDoesNotGoWithInstructions) {
  for (const std::vector<const char*>& arguments :
       {std::vector<const char*>{"--check", "--instructions", "--verbose"},
        {"--verbose", "--json", "--instructions", "--check"}}) {
    const CommandLine line = Parse(arguments);
    EXPECT_EQ(line.mode, RunMode::Usage);
    EXPECT_EQ(line.error,
              "--verbose shows the accuracy checks' differences, and --instructions runs no "
              "accuracy check");
  }
  // Without --check the plainer error stands.
  EXPECT_EQ(Parse({"--bench", "--instructions", "--verbose"}).error,
            "--verbose goes only with --check");
}

// Every place an error quotes an argument shows its control characters, backslashes and
// bytes beyond ASCII escaped, so that the message cannot drive the terminal.
TEST(CommandLineTest, AnArgumentQuotedInAnErrorShowsItsControlCharactersEscaped) {
  struct Case {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Case cases[] = {
      {{"--\x1b[2J\x1b[31m"}, "unknown argument '--\\x1b[2J\\x1b[31m'"},
      {{"\x1b[2J"}, "unknown argument '\\x1b[2J'"},
      {{"--check=\r\n"}, "unknown argument '--check=\\x0d\\x0a'"},
      {{"--unit", "soft\tware"}, "--unit needs hardware or software, not 'soft\\x09ware'"},
      {{"--bench", "--repeat=3\x7f"}, "--repeat needs a count from 1 to 1000, not '3\\x7f'"},
      {{"--compare", "\x07"}, "--compare needs a count from 1 to 1000000000, not '\\x07'"},
      {{"--seed", "1\x9b"}, "--seed needs a number from 0 to 18446744073709551615, not '1\\x9b'"},
      {{"--unit=\\x1b"}, "--unit needs hardware or software, not '\\\\x1b'"},
      {{"--unit", "\xc3\xa9"}, "--unit needs hardware or software, not '\\xc3\\xa9'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.arguments).error, c.error);
  }
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

class NoClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return 0; }
};

Outcome RunArguments(const std::vector<const char*>& arguments) {
  std::ostringstream out, err;
  NoClock clock;
  UnguardedRun guard;
  const int status =
      RunCommandLine(Parse(arguments), out, err, {testing::TestFloatUnit(), guard, clock});
  return {status, out.str(), err.str()};
}

TEST(CommandLineTest, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunArguments({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.err.empty());
  for (const char* option :
       {"--check", "--instructions", "--verbose", "--bench", "--json", "--repeat N", "--unit",
        "hardware", "software", "--compare N", "--seed S", "--patience"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  const Outcome version = RunArguments({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_TRUE(version.err.empty());
  EXPECT_TRUE(std::regex_match(version.out, std::regex("torvanix [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
}

TEST(CommandLineTest, AUsageErrorIsOneLineOnStandardErrorWithStatusTwo) {
  const Outcome outcome = RunArguments({"--bench", "--repeat", "0"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_TRUE(outcome.out.empty());
  EXPECT_EQ(outcome.err,
            "torvanix: --repeat needs a count from 1 to 1000, not '0'; usage: torvanix "
            "[--unit hardware|software] [--patience SECONDS] [--check [--instructions | "
            "--verbose] [--json] | --bench [--json] [--repeat N] | --compare N [--instructions] "
            "[--seed S] [--only NAME] [COMPARISON] | --compare --exhaustive OPERATION "
            "[COMPARISON] | --merge FILE... [--json] [--svg FILE] | --eval NAME OPERAND... | "
            "--eval --probe NAME | "
            "--help | --version], COMPARISON: [--jobs N] [--shard K/N] [--json] [--svg FILE]\n");
}

}  // namespace
}  // namespace torvanix
