// What the bare PC's processor and x87 are, as a report heads itself with them: the
// processor's class (a 386, a 486 without CPUID, or what CPUID says), whether FNINIT and
// FNSTSW find an x87, and CR0.
#pragma once

#include <cstdint>
#include <string>

namespace torvanix::bare {

enum class ProcessorClass {
  I386,              // EFLAGS.AC cannot be set
  I486WithoutCpuid,  // AC can, ID cannot
  WithCpuid,
};

struct ProcessorFacts {
  ProcessorClass processorClass = ProcessorClass::I386;
  std::string vendor;  // CPUID leaf 0, "GenuineIntel"
  unsigned family = 0, model = 0, stepping = 0;
  std::uint32_t features = 0;          // leaf 1, EDX
  std::uint32_t moreFeatures = 0;      // leaf 1, ECX
  std::uint32_t extendedFeatures = 0;  // leaf 7, EBX, where there is a leaf 7
};

// CPUID's feature bits the program asks about.
inline constexpr std::uint32_t kFeatureX87 = 1U << 0;               // leaf 1 EDX
inline constexpr std::uint32_t kFeatureTimeStampCounter = 1U << 4;  // leaf 1 EDX: RDTSC
inline constexpr std::uint32_t kFeatureCmov = 1U << 15;  // leaf 1 EDX: CMOV, FCMOV, FCOMI
inline constexpr std::uint32_t kFeatureSse2 = 1U << 26;  // leaf 1 EDX
// Leaf 7 EBX: FDP is updated only on an x87 exception; FCS and FDS are stored as 0.
inline constexpr std::uint32_t kDataPointerOnExceptionOnly = 1U << 6;
inline constexpr std::uint32_t kSelectorsDeprecated = 1U << 13;

// Returns the family, model and stepping of CPUID leaf 1's EAX, the extended family and model
// added where the base family calls for them.
void DecodeSignature(std::uint32_t eax, ProcessorFacts& facts);
// Returns the report's text of the processor: "GenuineIntel, family 4, model 8, stepping 0",
// "386" or "486 without CPUID".
std::string ProcessorText(const ProcessorFacts& facts);
// Returns true where CR0 has the NE bit (the 486 and later).
bool HasNumericErrorBit(const ProcessorFacts& facts);

// What FNINIT, FNSTSW and FNSTCW found.
struct X87Facts {
  bool present = false;
  std::uint16_t status = 0, control = 0;
};
// Returns the report's text of the x87 and the unit the check runs on: "found by FNINIT and
// FNSTSW: the x87 unit" (or "...: the software unit, as asked" where softwareUnit says so),
// or "none (FNSTSW after FNINIT gives 5A5A, FNSTCW 5A5A): the software unit".
std::string X87Text(const X87Facts& facts, bool softwareUnit);

// CR0's bits the report names.
inline constexpr std::uint32_t kCr0MonitorCoprocessor = 1U << 1;  // MP
inline constexpr std::uint32_t kCr0Emulation = 1U << 2;           // EM
inline constexpr std::uint32_t kCr0TaskSwitched = 1U << 3;        // TS
inline constexpr std::uint32_t kCr0NumericError = 1U << 5;        // NE
// Returns CR0 as hex and the bits it has set: "00000033 (PE MP ET NE)".
std::string ControlRegisterText(std::uint32_t cr0);
// Returns the CR0 the check runs with: the x87 used as it is (MP set, EM and TS clear) and its
// exceptions reported through #MF where there is NE, as an operating system of today has it;
// with no x87, EM set, so that any x87 instruction faults (#NM) at once.
std::uint32_t ControlRegisterForCheck(std::uint32_t cr0, const ProcessorFacts& processor,
                                      const X87Facts& x87);

// Returns true where QEMU's firmware configuration device answers (port 510h selects, 511h
// reads its signature, "QEMU"): the one emulator the program must know by name, since its
// TCG of 7.2 aborts the whole emulator when an x87 exception raises FERR# with CR0.NE clear.
bool HasQemuFirmware();

// Reads the processor's facts (the hardware's).
ProcessorFacts IdentifyProcessor();
// Finds the x87 (the hardware's).
X87Facts FindTheX87();

}  // namespace torvanix::bare
