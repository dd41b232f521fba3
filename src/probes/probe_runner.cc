#include "probes/probe_runner.h"

#include <array>
#include <cstddef>

#include "fpu/reduction_bounds.h"
#include "freestanding/number_digits.h"
#include "probes/acceptance.h"

namespace torvanix {

namespace {

constexpr ExtendedBits kFiller = {ExtendedFormat::kIntegerBit, 0x3FFF};  // 1.0, below operands

// Returns the stack a probe's operands make, on top first.
std::array<ExtendedBits, 8> StackOf(const ProbeInput& input, std::size_t& count) {
  const InstructionShape& shape = ShapeOf(input.instruction);
  const bool onStack =
      shape.operandForm == OperandForm::M80 || shape.operandForm == OperandForm::M80Reversed;
  const std::size_t operands = onStack ? static_cast<std::size_t>(shape.operandCount) : 0;
  count = input.depth == kOperandsOnly ? operands : input.depth;
  std::array<ExtendedBits, 8> stack;
  stack.fill(kFiller);
  const bool reversed = shape.operandForm == OperandForm::M80Reversed;
  if (operands >= 1) stack[0] = reversed && operands == 2 ? input.b : input.a;
  if (operands == 2) stack[1] = reversed ? input.a : input.b;
  return stack;
}

// Returns what the shape of instruction reads from the frame after it.
ProbeResult ResultOf(Instruction instruction, const X87Frame& frame) {
  const InstructionShape& shape = ShapeOf(instruction);
  ProbeResult result;
  result.status = frame.status & shape.status;
  switch (shape.resultForm) {
    case ResultForm::M80:
      result.value = frame.stack[0];
      break;
    case ResultForm::Pair:
      result.value = frame.stack[1];
      result.second = frame.stack[0];
      break;
    case ResultForm::Flags:
      result.flags = static_cast<std::uint8_t>((frame.eflags.carry ? kFlagCarry : 0) |
                                               (frame.eflags.parity ? kFlagParity : 0) |
                                               (frame.eflags.zero ? kFlagZero : 0));
      break;
    case ResultForm::Status:
      break;
    case ResultForm::Tags:
      result.second = {frame.tags, 0};
      break;
    default:  // the memory operand's forms
      result.value = frame.memory;
      break;
  }
  return result;
}

// What the guarded body needs, and where it leaves the result.
struct ProbeRun {
  const InstructionTable* table;
  ProbeInput input;
  ProbeResult result;
  GuardedProgress progress;  // one piece: the result
};

// Runs the probe of a ProbeRun and keeps its result there: the body the guard runs.
void ExecuteProbe(void* context) {
  ProbeRun& run = *static_cast<ProbeRun*>(context);
  run.result = ExecuteInstruction(*run.table, run.input);
  run.progress.Finish();
}

// Returns "ST(first)", or "ST(first) to ST(last)".
std::string RegistersText(std::size_t first, std::size_t last) {
  const std::string text = "ST(" + std::to_string(first) + ")";
  return first == last ? text : text + " to ST(" + std::to_string(last) + ")";
}

ProbeInput InputOf(const InstructionProbe& probe) {
  return {probe.instruction, probe.control, probe.a, probe.b, probe.depth};
}

}  // namespace

X87Frame FrameOf(const ProbeInput& input) {
  std::size_t count = 0;
  const std::array<ExtendedBits, 8> stack = StackOf(input, count);
  X87Frame frame = FrameWith(input.control, stack, count);
  const InstructionShape& shape = ShapeOf(input.instruction);
  if (shape.operandForm != OperandForm::M80 && shape.operandForm != OperandForm::M80Reversed) {
    frame.memory = input.a;
  }
  return frame;
}

std::string StateText(const ProbeInput& input) {
  const InstructionShape& shape = ShapeOf(input.instruction);
  std::size_t count = 0;
  StackOf(input, count);
  const bool onStack =
      shape.operandForm == OperandForm::M80 || shape.operandForm == OperandForm::M80Reversed;
  const std::size_t operands = onStack ? static_cast<std::size_t>(shape.operandCount) : 0;
  const bool reversed = shape.operandForm == OperandForm::M80Reversed && operands == 2;
  std::string text = "control " + HexText(input.control, 4);
  if (shape.operandCount > 0 && !onStack) text += ", memory a";
  for (std::size_t i = 0; i < count && i < operands; ++i) {
    text += ", " + RegistersText(i, i) + ((i == 0) != reversed ? " a" : " b");
  }
  if (count > operands) text += ", " + RegistersText(operands, count - 1) + " 1.0";
  if (count == 8) return text + ": the stack full";
  return text + ", " + (count == 0 ? std::string("every register") : RegistersText(count, 7)) +
         " empty";
}

ProbeResult ExecuteInstruction(const InstructionTable& table, const ProbeInput& input) {
  X87Frame frame = FrameOf(input);
  const InstructionEntry entry = table.EntryOf(input.instruction);
  entry(frame);
  if (input.instruction == Instruction::RepeatedRemainder) {
    // Each step starts from the status the last left: C2 again decides.
    for (int step = 1; step < kMostRemainderSteps && (frame.status & StatusWord::kCondition2);
         ++step) {
      entry(frame);
    }
  }
  return ResultOf(input.instruction, frame);
}

Verdict JudgeProbe(const InstructionProbe& probe, const ProbeResult& result) {
  return JudgeResult(probe.accepts, InputOf(probe), result, probe.expected);
}

ProbeOutcome RunProbe(const InstructionTable& table, const InstructionProbe& probe,
                      InstructionGuard& guard) {
  ProbeRun run{&table, InputOf(probe), {}, {}};
  GuardedEnd end = guard.Run(ExecuteProbe, &run, run.progress);
  if (end != GuardedEnd::Finished) {
    table.Reset();
  } else if (probe.instruction == Instruction::RepeatedRemainder &&
             (run.result.status & StatusWord::kCondition2)) {
    end = GuardedEnd::NoAnswer;  // C2 still set after the most steps any argument needs
  }
  Verdict verdict = Verdict::Failed;
  if (probe.accepts == Acceptance::Trap) {
    if (end == GuardedEnd::ArithmeticTrap) verdict = Verdict::Exact;
  } else if (end == GuardedEnd::Finished) {
    verdict = JudgeProbe(probe, run.result);
  }
  return {&probe, run.result, end, verdict};
}

std::vector<ProbeOutcome> RunProbes(const InstructionTable& table,
                                    std::span<const InstructionProbe> probes,
                                    InstructionGuard& guard) {
  std::vector<ProbeOutcome> outcomes;
  outcomes.reserve(probes.size());
  for (std::size_t i = 0; i < probes.size(); ++i) {
    const Instruction instruction = probes[i].instruction;
    const bool firstOfIt = i == 0 || probes[i - 1].instruction != instruction;
    if (!table.Supports(instruction)) {
      if (firstOfIt)
        outcomes.push_back({&probes[i], {}, GuardedEnd::Finished, Verdict::NotSupported});
      continue;
    }
    // After an illegal instruction the rest of its probes fail the same way, unrun.
    if (!firstOfIt && outcomes.back().probe->instruction == instruction &&
        outcomes.back().end == GuardedEnd::IllegalInstruction) {
      outcomes.push_back({&probes[i], {}, GuardedEnd::IllegalInstruction, Verdict::Failed});
      continue;
    }
    outcomes.push_back(RunProbe(table, probes[i], guard));
  }
  return outcomes;
}

}  // namespace torvanix
