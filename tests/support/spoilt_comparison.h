// --compare run to its end for a test, on the software unit against copies of it with one
// operation or instruction spoilt, so that it runs on every machine: rows with examples
// within the allowance and beyond it in every form of the comparison.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "base/instruction_guard.h"
#include "compare_report/compare_mode.h"
#include "support/faulty_tables.h"

namespace torvanix::testing {

// The software unit's Single addition one unit high where the sum's pattern ends in 1 and
// three units high where it ends in 0F: rows with examples within and beyond the allowance.
inline Single SometimesHighAddition(const Single& a, const Single& b) {
  const std::uint32_t sum = SingleBits(SoftwareFloatUnit().AddSingle(a, b));
  if ((sum & 0x7F800000) == 0 || (sum & 0x7F800000) >= 0x7F000000) return SingleFromBits(sum);
  return SingleFromBits(sum + ((sum & 0xFF) == 0x0F ? 3 : (sum & 0xF) == 1 ? 1 : 0));
}

// The software unit's Single square root one unit low on the patterns ending in 5A.
inline Single SometimesLowRoot(const Single& x) {
  const std::uint32_t root = SingleBits(SoftwareFloatUnit().SquareRootSingle(x));
  const bool spoilt = (SingleBits(x) & 0xFF) == 0x5A && (root & 0x7FFFFFFF) != 0 &&
                      (root & 0x7F800000) != 0x7F800000;
  return SingleFromBits(root - (spoilt ? 1 : 0));
}

// The units compared: the spoilt software unit, its FADD rounding to 53 bits, against the
// software unit.
struct SpoiltUnits {
  FloatUnit tested = SoftwareFloatUnit();
  InstructionTable testedInstructions = Spoilt(Instruction::Add, At53Bits<Instruction::Add>);
  SpoiltUnits() {
    tested.AddSingle = SometimesHighAddition;
    tested.SquareRootSingle = SometimesLowRoot;
    testedInstructions.name = "spoilt";
  }
  CompareUnits Compared() const {
    return {tested, SoftwareFloatUnit(), testedInstructions, SoftInstructionTable()};
  }
};

class NoClock final : public MonotonicClock {
 public:
  std::int64_t ReadNanoseconds() override { return 0; }
};

struct RunReport {
  int status;
  std::string out;
};

// Returns the report and status of a run with options on the spoilt units, unguarded, on a
// processor of the test's.
inline RunReport RunSpoiltComparison(CompareOptions options) {
  const SpoiltUnits units;
  options.processor = "TestVendor, a test processor";
  std::ostringstream out, err;
  NoClock clock;
  UnguardedRun guard;
  const int status = RunCompareMode(out, err, units.Compared(), guard, clock, options);
  EXPECT_EQ(err.str(), "");
  return {status, out.str()};
}

// Returns the options of a run of form with count sets per row (or over three blocks and
// a bit of the square root from 1 for an exhaustive one) on jobs threads, seed 11.
inline CompareOptions SpoiltOptions(ComparisonForm form, std::uint64_t count, int jobs) {
  CompareOptions options;
  options.form = form;
  options.count = count;
  options.seed = 11;
  options.jobs = jobs;
  options.version = "9.8.7";
  if (form == ComparisonForm::Exhaustive) {
    options.only = "square root";
    options.patterns = {0x3F800000, 3 * kExhaustiveBlock + 123};
  }
  return options;
}

}  // namespace torvanix::testing
