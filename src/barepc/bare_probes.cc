#include "barepc/bare_probes.h"

#include <cstring>

#include "barepc/bare_probe_judgement.h"
#include "barepc/interrupts.h"
#include "barepc/machine.h"
#include "freestanding/number_digits.h"
#include "probes/probe_text.h"

extern "C" {
// asm/bare_probes.asm
void StoreEnvironment16(void* image);
void StoreEnvironment32(void* image);
void SaveState16(void* image);
void SaveState32(void* image);
void ReadEnvironment(void* image);
void ResetX87();
void PendAtWait(std::uint32_t* record);
void PendAtStore(std::uint32_t* record);
extern const unsigned char ProbeAdd[], ProbeOperand[];
extern const unsigned char PendWaitDivide[], PendWaitMarker[], PendWaitWaiting[], PendWaitAfter[];
extern const unsigned char PendStoreDivide[], PendStoreMarker[], PendStoreWaiting[],
    PendStoreAfter[];
}

namespace torvanix::bare {

namespace {

constexpr std::uint16_t kCodeSelector = 0x08, kDataSelector = 0x10;
// The state every environment probe sets up (asm/bare_probes.asm and asm/real_mode.asm:
// probe_state): control word 0A7Fh, +0 then 3 = 1 + 2 on the stack (TOP 6), the FADD m64 last.
constexpr std::uint16_t kProbeControl = 0x0A7F, kProbeStatus = 0x3000, kProbeTags = 0x4FFF;
constexpr std::uint16_t kAddOpcodeProtected = 0x405;  // DC 05: FADD m64 at a 32-bit offset
constexpr std::uint16_t kAddOpcodeReal = 0x406;       // DC 06: at a 16-bit offset
constexpr ExtendedBits kThree{0xC000000000000000, 0x4000};
constexpr ExtendedBits kZero{0, 0};
constexpr std::uint16_t kResetControl = 0x037F;
constexpr int kCheckWordOffset = 108;  // where the probes store FNSTCW after the image

// One environment probe: its group, form, instruction, and the routine that runs it.
struct EnvironmentProbe {
  const char* group;
  const char* width;
  EnvironmentForm form;
  bool saves;  // FNSAVE, which stores the registers too and resets the unit
  void (*protectedStore)(void* image);  // nullptr for the real-mode forms
  RealRoutine realRoutine;
  const char* note;
};
constexpr EnvironmentProbe kEnvironmentProbes[] = {
    {"fnstenv/pm", "16-bit", EnvironmentForm::Protected16, false, StoreEnvironment16,
     RealRoutine::StoreEnvironment16,
     "FNSTENV, 16-bit operands, protected mode: offsets cut to 16 bits"},
    {"fnstenv/pm", "32-bit", EnvironmentForm::Protected32, false, StoreEnvironment32,
     RealRoutine::StoreEnvironment32,
     "FNSTENV in protected mode: the FADD's offsets, selectors and opcode"},
    {"fnstenv/real", "16-bit", EnvironmentForm::Real16, false, nullptr,
     RealRoutine::StoreEnvironment16,
     "FNSTENV in real mode: 20-bit linear pointers, the opcode beside"},
    {"fnstenv/real", "32-bit", EnvironmentForm::Real32, false, nullptr,
     RealRoutine::StoreEnvironment32, "FNSTENV, 32-bit operands, real mode: linear pointers"},
    {"fnsave/pm", "16-bit", EnvironmentForm::Protected16, true, SaveState16,
     RealRoutine::SaveState16,
     "FNSAVE, 16-bit operands, protected mode: the registers after, then the reset"},
    {"fnsave/pm", "32-bit", EnvironmentForm::Protected32, true, SaveState32,
     RealRoutine::SaveState32,
     "FNSAVE in protected mode: the registers after the environment, then the reset"},
    {"fnsave/real", "16-bit", EnvironmentForm::Real16, true, nullptr, RealRoutine::SaveState16,
     "FNSAVE in real mode: the registers after the 14 bytes, then the reset"},
    {"fnsave/real", "32-bit", EnvironmentForm::Real32, true, nullptr, RealRoutine::SaveState32,
     "FNSAVE, 32-bit operands, real mode: the registers after the 28 bytes"},
};

// The image a protected-mode probe stores, under the guard.
struct StoreRun {
  void (*store)(void* image);
  std::uint8_t image[112] = {};
  GuardedProgress progress;
};
void RunStore(void* context) {
  StoreRun& run = *static_cast<StoreRun*>(context);
  run.store(run.image);
  run.progress.Finish();
}

ExtendedBits RegisterAt(const std::uint8_t* bytes) {
  ExtendedBits bits;
  std::memcpy(&bits.significand, bytes, 8);
  std::memcpy(&bits.signExponent, bytes + 8, 2);
  return bits;
}

// Returns the fields the probe's state gives in form, its pointers at the given addresses.
EnvironmentFields ExpectedEnvironment(EnvironmentForm form, std::uint32_t add,
                                      std::uint32_t operand) {
  EnvironmentFields fields;
  fields.control = kProbeControl;
  fields.status = kProbeStatus;
  fields.tags = kProbeTags;
  const bool narrow = form == EnvironmentForm::Protected16;
  fields.instruction = narrow ? add & 0xFFFF : add;
  fields.operand = narrow ? operand & 0xFFFF : operand;
  const bool protectedMode = narrow || form == EnvironmentForm::Protected32;
  fields.codeSelector = protectedMode ? kCodeSelector : 0;
  fields.dataSelector = protectedMode ? kDataSelector : 0;
  fields.opcode = narrow ? 0 : protectedMode ? kAddOpcodeProtected : kAddOpcodeReal;
  return fields;
}

// Returns the probe's row: its image read and judged, or the reason it has none.
ProbeColumns EnvironmentRow(const EnvironmentProbe& probe, const EnvironmentLeeway& leeway,
                            InterruptGuard& guard, RealMode& realMode) {
  ProbeColumns row;
  row[kMnemonic] = probe.group;
  row[kFirst] = probe.width;
  row[kSecond] = "-";
  row[kNote] = probe.note;
  // Step 1: the image, stored in protected mode under the guard or in real mode.
  const std::uint8_t* image = nullptr;
  StoreRun run;
  run.store = probe.protectedStore;
  std::uint32_t add = 0, operand = 0;
  if (probe.protectedStore != nullptr) {
    const GuardedEnd end = guard.Run(RunStore, &run, run.progress);
    if (end != GuardedEnd::Finished) {
      ResetX87();
      row[kResult] = GuardedEndText(end);
    }
    image = run.image;
    add = LinearOf(ProbeAdd);
    operand = LinearOf(ProbeOperand);
  } else {
    const int fault = realMode.RunRoutine(probe.realRoutine);
    if (fault != 0)
      row[kResult] = fault == 6 ? "illegal instruction (real mode)" : "#NM (real mode)";
    image = realMode.ProbeImage();
    add = realMode.ProbeAddAddress();
    operand = realMode.ProbeOperandAddress();
  }
  const EnvironmentFields expected = ExpectedEnvironment(probe.form, add, operand);
  std::string expectedText = EnvironmentText(probe.form, expected);
  if (probe.saves) {
    expectedText += " st0 " + ExtendedText(kThree) + " st1 " + ExtendedText(kZero) + ", then cw " +
                    HexText(kResetControl, 4);
  }
  row[kExpected] = expectedText;
  if (!row[kResult].empty()) {
    row[kVerdict] = VerdictText(Verdict::Failed);
    return row;
  }
  // Step 2: the fields, and for FNSAVE the registers after them and the reset it did.
  const EnvironmentFields fields = DecodeEnvironment(probe.form, image);
  row[kResult] = EnvironmentText(probe.form, fields);
  Verdict verdict = JudgeEnvironment(probe.form, fields, expected, leeway);
  if (probe.saves) {
    const std::uint8_t* registers = image + EnvironmentBytes(probe.form);
    const ExtendedBits top = RegisterAt(registers), next = RegisterAt(registers + 10);
    std::uint16_t after;
    std::memcpy(&after, image + kCheckWordOffset, 2);
    row[kResult] += " st0 " + ExtendedText(top) + " st1 " + ExtendedText(next) + ", then cw " +
                    HexText(after, 4);
    if (top != kThree || next != kZero || after != kResetControl) verdict = Verdict::Failed;
  }
  row[kVerdict] = VerdictText(verdict);
  return row;
}

// One pending-exception probe: FDIV's exception pending until FWAIT or FSTP m64.
struct PendingProbe {
  void (*pend)(std::uint32_t* record);
  PendingLabels labels;
  bool store;
};

struct PendingRun {
  void (*pend)(std::uint32_t* record);
  std::uint32_t record[4] = {0, 0, 0x5A5A5A5A, 0x5A5A5A5A};  // marker, after, the m64
  GuardedProgress progress;
};
void RunPending(void* context) {
  PendingRun& run = *static_cast<PendingRun*>(context);
  run.pend(run.record);
  run.progress.Finish();
}

// Runs probe, its exception delivered through vector, and returns its row.
ProbeColumns PendingRow(const char* group, const PendingProbe& probe, std::uint32_t vector,
                        InterruptGuard& guard, const char* note) {
  PendingRun run;
  run.pend = probe.pend;
  PendingOutcome outcome;
  outcome.end = guard.Run(RunPending, &run, run.progress);
  outcome.vector = guard.LastStop().vector;
  outcome.eip = guard.LastStop().eip;
  outcome.storeWritten = run.record[2] != 0x5A5A5A5A || run.record[3] != 0x5A5A5A5A;
  std::uint8_t environment[28];
  ReadEnvironment(environment);
  const EnvironmentFields fields = DecodeEnvironment(EnvironmentForm::Protected32, environment);
  outcome.status = fields.status;
  outcome.instruction = fields.instruction;
  ResetX87();
  ProbeColumns row;
  row[kMnemonic] = group;
  row[kFirst] = probe.labels.waitingName;
  row[kSecond] = "-";
  row[kResult] = PendingText(outcome, probe.labels, probe.store);
  row[kExpected] = PendingExpectedText(vector, probe.labels, probe.store);
  row[kVerdict] = VerdictText(JudgePending(outcome, vector, probe.labels));
  row[kNote] = note;
  return row;
}

// The rows and tally of a group the machine cannot run.
void AddNotSupported(const char* group, BareProbeResults& results) {
  ProbeColumns row;
  row[kMnemonic] = group;
  row[kFirst] = row[kSecond] = row[kExpected] = "-";
  row[kResult] = kNotSupportedText;
  row[kNote] = "every probe of it left out";
  results.rows.push_back(row);
  ProbeTally tally{group};
  tally.notSupported = true;
  results.tallies.push_back(tally);
}

// Adds a group's rows and its tally.
void AddGroup(const char* group, const std::vector<ProbeColumns>& rows, BareProbeResults& results) {
  ProbeTally tally{group};
  for (const ProbeColumns& row : rows) {
    results.rows.push_back(row);
    const std::string& verdict = row[kVerdict];
    CountVerdict(tally, verdict == VerdictText(Verdict::Exact)          ? Verdict::Exact
                        : verdict == VerdictText(Verdict::MakersChoice) ? Verdict::MakersChoice
                                                                        : Verdict::Failed);
  }
  results.tallies.push_back(tally);
}

PendingLabels Labels(const unsigned char* divide, const unsigned char* marker,
                     const unsigned char* waiting, const unsigned char* after, const char* name) {
  return {LinearOf(divide), LinearOf(marker), LinearOf(waiting), LinearOf(after), name};
}

// The #MF and IRQ 13 groups: FDIV's exception pending until FWAIT, and until FSTP m64.
void AddPendingGroups(const ProcessorFacts& processor, std::uint32_t checkCr0,
                      InterruptGuard& guard, BareProbeResults& results) {
  const PendingProbe probes[] = {
      {PendAtWait, Labels(PendWaitDivide, PendWaitMarker, PendWaitWaiting, PendWaitAfter, "fwait"),
       false},
      {PendAtStore,
       Labels(PendStoreDivide, PendStoreMarker, PendStoreWaiting, PendStoreAfter, "fstp m64"),
       true},
  };
  // Step 1: CR0.NE set, as the check runs: #MF at the waiting instruction (not on a 386,
  // which has no NE and reports through whatever its board wires ERROR# to).
  if (HasNumericErrorBit(processor)) {
    std::vector<ProbeColumns> rows;
    for (const PendingProbe& probe : probes) {
      rows.push_back(PendingRow("#mf", probe, kFloatingPointError, guard,
                                "CR0.NE set: #MF at the next waiting instruction, before it runs"));
    }
    AddGroup("#mf", rows, results);
  } else {
    AddNotSupported("#mf", results);
  }
  // Step 2: CR0.NE clear, FERR# through the PIC's IRQ 13; the frozen waiting instruction
  // writes nothing. Not under QEMU, which would end there and take the report with it.
  if (HasQemuFirmware()) {
    std::vector<ProbeColumns> rows;
    for (const PendingProbe& probe : probes) {
      ProbeColumns row;
      row[kMnemonic] = "irq13";
      row[kFirst] = probe.labels.waitingName;
      row[kSecond] = "-";
      row[kResult] = "not run: QEMU's TCG aborts when FERR# raises IRQ 13";
      row[kExpected] = PendingExpectedText(kMathIrqVector, probe.labels, probe.store);
      row[kVerdict] = VerdictText(Verdict::Failed);
      row[kNote] = "CR0.NE clear (DOS): IRQ 13, the waiting instruction frozen";
      rows.push_back(row);
    }
    AddGroup("irq13", rows, results);
    return;
  }
  WriteControlRegister0(checkCr0 & ~kCr0NumericError);
  UnmaskMathIrq(true);
  std::vector<ProbeColumns> rows;
  for (const PendingProbe& probe : probes) {
    rows.push_back(PendingRow("irq13", probe, kMathIrqVector, guard,
                              "CR0.NE clear (DOS): IRQ 13, the waiting instruction frozen"));
  }
  UnmaskMathIrq(false);
  WriteControlRegister0(checkCr0);
  AddGroup("irq13", rows, results);
}

}  // namespace

BareProbeResults RunBareProbes(const ProcessorFacts& processor, const X87Facts& x87,
                               std::uint32_t checkCr0, InterruptGuard& guard, RealMode& realMode) {
  BareProbeResults results;
  const char* const groups[] = {"#mf",          "irq13",     "fnstenv/pm",
                                "fnstenv/real", "fnsave/pm", "fnsave/real"};
  if (!x87.present) {
    for (const char* group : groups) AddNotSupported(group, results);
    return results;
  }
  AddPendingGroups(processor, checkCr0, guard, results);
  const EnvironmentLeeway leeway{
      .opcodeMayBeZero = (processor.features & kFeatureSse2) != 0,
      .selectorsMayBeZero = (processor.extendedFeatures & kSelectorsDeprecated) != 0,
      .operandPointerFree = (processor.extendedFeatures & kDataPointerOnExceptionOnly) != 0,
  };
  for (std::size_t i = 0; i < sizeof kEnvironmentProbes / sizeof kEnvironmentProbes[0]; i += 2) {
    const std::vector<ProbeColumns> rows = {
        EnvironmentRow(kEnvironmentProbes[i], leeway, guard, realMode),
        EnvironmentRow(kEnvironmentProbes[i + 1], leeway, guard, realMode)};
    AddGroup(kEnvironmentProbes[i].group, rows, results);
  }
  return results;
}

}  // namespace torvanix::bare
