// The bare machine's own probes, read and judged: what FNSTENV and FNSAVE store in each of
// their four forms (protected and real mode, 16-bit and 32-bit operands), and where an
// unmasked exception left pending by FDIV was delivered. The probes run in bare_probes.cc;
// this is their arithmetic, which needs no bare machine.
#pragma once

#include <cstdint>
#include <string>

#include "base/instruction_guard.h"
#include "probes/acceptance.h"

namespace torvanix::bare {

// The four images of the x87's environment (Intel SDM vol. 1, figures 8-9 to 8-12).
enum class EnvironmentForm { Protected16, Protected32, Real16, Real32 };

// Returns the bytes the form's environment takes: 14 or 28. FNSAVE's registers follow them.
int EnvironmentBytes(EnvironmentForm form);

// An environment's fields. In protected mode the pointers are offsets with their selectors;
// in real mode they are linear addresses (20 bits in the 16-bit form) with no selectors.
struct EnvironmentFields {
  std::uint16_t control = 0, status = 0, tags = 0;
  std::uint32_t instruction = 0, operand = 0;
  std::uint16_t codeSelector = 0, dataSelector = 0;
  std::uint16_t opcode = 0;   // none in the 16-bit protected-mode form
  bool zeroBitsClear = true;  // the bits the images document as 0 are
};

// Returns the fields of the image of form at image.
EnvironmentFields DecodeEnvironment(EnvironmentForm form, const std::uint8_t* image);
// Returns the fields as a report writes them: "cw 0A7F sw 3000 tw 4FFF ip 0008:00101234
// op 405 dp 0010:00101270", the pointers at the width the form keeps.
std::string EnvironmentText(EnvironmentForm form, const EnvironmentFields& fields);

// What a processor may store otherwise, by what CPUID says of it: the Pentium 4 and later keep
// the opcode only after an unmasked exception (SSE2 stands for them); processors whose leaf 7
// says so store the selectors as 0, or the operand pointer only on an exception.
struct EnvironmentLeeway {
  bool opcodeMayBeZero = false;
  bool selectorsMayBeZero = false;
  bool operandPointerFree = false;
};

// Returns Exact when every field is the expected one, MakersChoice when the others are and
// each that differs is what leeway allows, and Failed otherwise.
Verdict JudgeEnvironment(EnvironmentForm form, const EnvironmentFields& fields,
                         const EnvironmentFields& expected, const EnvironmentLeeway& leeway);

// Where a pending exception's delivery found the processor, by the frame's EIP against the
// probe's labels: the FDIV that raised it, the integer store after it, the waiting instruction
// (FWAIT or FSTP m64) and the instruction after that.
struct PendingLabels {
  std::uint32_t divide = 0, marker = 0, waiting = 0, after = 0;
  const char* waitingName = "fwait";
};

// What a pending-exception probe found.
struct PendingOutcome {
  GuardedEnd end = GuardedEnd::Finished;
  std::uint32_t vector = 0;  // of the trap or interrupt that delivered it
  std::uint32_t eip = 0;
  bool storeWritten = false;      // FSTP m64 wrote its operand
  std::uint16_t status = 0;       // the status word after the delivery
  std::uint32_t instruction = 0;  // the environment's instruction pointer then
};

// Returns the outcome as a report writes it: "#MF at fwait, ZE ES, ip at fdiv".
std::string PendingText(const PendingOutcome& outcome, const PendingLabels& labels, bool store);
// Returns the expected text for a delivery through vector at the waiting instruction.
std::string PendingExpectedText(std::uint32_t vector, const PendingLabels& labels, bool store);
// Returns Exact for a delivery through vector at the waiting instruction before it wrote
// anything, with ZE and ES and the instruction pointer at the FDIV; MakersChoice for IRQ 13
// (an interrupt, which the PIC passes on a little later or sooner) taken at the integer store
// before it instead, the rest the same; Failed otherwise.
Verdict JudgePending(const PendingOutcome& outcome, std::uint32_t vector,
                     const PendingLabels& labels);

}  // namespace torvanix::bare
