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
#include "base/x87_words.h"
#include "compare/compared_instructions.h"
#include "compare/comparison_row.h"
#include "compare/row_work.h"
#include "probes/acceptance.h"
#include "probes/instruction_probe.h"
#include "probes/instruction_table.h"
#include "probes/probe_runner.h"

namespace torvanix {

// How the tested result of one operand set stands against the reference's, taken for the
// correctly rounded one as a probe's expected result is: the verdict (probes/acceptance.h)
// and how far apart the two values lie, whatever their flags (0 when they differ in the
// flags alone).
struct CaseJudgement {
  Verdict verdict;
  std::uint64_t units;
};
CaseJudgement JudgeComparedCase(const ProbeInput& input, const ProbeResult& tested,
                                const ProbeResult& reference);

// Returns the row of compared, nothing counted, with the binades of its first operand's form.
ComparisonRow EmptyInstructionRow(ComparedInstruction compared);

// Operand sets per block, each block one guarded run: few enough that a healthy unit never
// keeps the watchdog waiting, many enough that arming it costs nothing beside them.
inline constexpr std::uint64_t kInstructionBlock = 1024;

// Returns the row of count random operand sets of compared through tested, under the guard,
// and reference, each block drawn from its own generator of the seed, the row's stream and
// the block's number. A reset row's stream is its instruction's; the others follow the
// instructions. A set that stops counts as stopped, and both units are reset after it.
std::unique_ptr<RowWork> RandomInstructionRow(const InstructionTable& tested,
                                              const InstructionTable& reference,
                                              ComparedInstruction compared, std::uint64_t count,
                                              std::uint64_t seed);

}  // namespace torvanix
