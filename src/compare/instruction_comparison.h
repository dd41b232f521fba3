// The random comparison at 80 bits: the same random operands through one unit's
// instructions and a reference unit's, counted per instruction as identical, one unit in
// the last place apart, another result the instruction leaves to its maker, or further.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "base/ieee.h"
#include "compare/comparison_row.h"
#include "compare/row_work.h"
#include "probes/acceptance.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"

namespace torvanix {

// Returns the instructions of the comparison, those that round or compute, in the order of
// its report.
std::span<const Instruction> ComparedInstructions();

// Returns the compared instruction whose mnemonic is name, or nothing.
std::optional<Instruction> ComparedInstructionNamed(std::string_view name);

// How the tested result of one operand set stands against the reference's, taken for the
// correctly rounded one as a probe's expected result is: the verdict (probes/acceptance.h)
// and how far apart the two lie.
struct CaseJudgement {
  Verdict verdict;
  std::uint64_t units;
};
CaseJudgement JudgeComparedCase(Instruction instruction, ExtendedBits a, ExtendedBits b,
                                const ProbeResult& tested, const ProbeResult& reference);

// Operand sets per block, each block one guarded run: few enough that a healthy unit never
// keeps the watchdog waiting, many enough that arming it costs nothing beside them.
inline constexpr std::uint64_t kInstructionBlock = 1024;

// Returns the row of count random operand sets of instruction through tested, under the
// guard, and reference, each block drawn from its own generator of the seed, the row's stream
// (the instruction) and the block's number. A set that stops counts as stopped, and both
// units are reset after it.
std::unique_ptr<RowWork> RandomInstructionRow(const InstructionTable& tested,
                                              const InstructionTable& reference,
                                              Instruction instruction, std::uint64_t count,
                                              std::uint64_t seed);

}  // namespace torvanix
