// The random comparison at 80 bits: the same random operands through one unit's
// instructions and a reference unit's, counted per instruction as identical, one unit in
// the last place apart, another result the instruction leaves to its maker, or further.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "base/instruction_guard.h"
#include "base/x87_words.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"

namespace torvanix {

// One operand set whose results differ beyond what the instruction accepts, or that stopped.
struct ComparedCase {
  ExtendedBits a;
  ExtendedBits b;
  ProbeResult tested;
  ProbeResult reference;
  GuardedEnd end = GuardedEnd::Finished;
};

// How the operands of one instruction under one control word came out.
struct ComparisonTally {
  Instruction instruction;
  std::uint16_t control = ControlWord::kReset;
  std::int64_t identical = 0;
  std::int64_t oneUnit = 0;
  std::int64_t makersChoice = 0;       // another result the instruction leaves to its maker
  std::int64_t further = 0;            // more than one unit apart, or of different kinds
  std::int64_t stopped = 0;            // a trap or no answer on the tested unit
  std::int64_t rejected = 0;           // beyond what the instruction accepts, of those above
  std::vector<ComparedCase> examples;  // the first few beyond the allowance, stopped ones too
};

// The first cases beyond the allowance that each tally keeps.
inline constexpr std::size_t kComparedExamples = 3;

// Returns true when the tally stays within what real units give: every result is one the
// instruction accepts on its operands (probes/acceptance.h), taking the reference's as the
// correctly rounded one, and nothing stopped.
bool WithinAllowance(const ComparisonTally& tally);

// Runs count random operand sets (from seed; the same seed gives the same operands) through
// every compared instruction of tested and of reference, tested under guard.
std::vector<ComparisonTally> CompareInstructions(const InstructionTable& tested,
                                                 const InstructionTable& reference,
                                                 std::uint64_t count, std::uint64_t seed,
                                                 InstructionGuard& guard);

// Writes a line of column names, one line per tally (identical, one unit apart, the maker's
// choice, further apart, stopped, the share identical, and FAIL beyond the allowance) with
// its examples below it, and a last line counting the instructions within the allowance.
void WriteComparison(std::ostream& out, const std::vector<ComparisonTally>& tallies,
                     const InstructionTable& tested, const InstructionTable& reference);

// --compare N --instructions: compares count operand sets from seed through every compared
// instruction of tested and reference and writes the report with a first line naming the
// run. Returns 0 when every instruction stays within what real units give, 1 otherwise.
int RunInstructionCompareMode(std::ostream& out, const InstructionTable& tested,
                              const InstructionTable& reference, InstructionGuard& guard,
                              std::uint64_t count, std::uint64_t seed);

}  // namespace torvanix
