#include "barepc/processor.h"

#include <cstring>

#include "barepc/machine.h"
#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

constexpr std::uint32_t kAlignmentCheckFlag = 1U << 18;  // EFLAGS.AC, from the 486 on

// CR0's bits by name, lowest first.
struct NamedBit {
  std::uint32_t bit;
  const char* name;
};
constexpr NamedBit kCr0Bits[] = {{1U << 0, "PE"},  {1U << 1, "MP"},  {1U << 2, "EM"},
                                 {1U << 3, "TS"},  {1U << 4, "ET"},  {1U << 5, "NE"},
                                 {1U << 16, "WP"}, {1U << 18, "AM"}, {1U << 29, "NW"},
                                 {1U << 30, "CD"}, {1U << 31, "PG"}};

}  // namespace

void DecodeSignature(std::uint32_t eax, ProcessorFacts& facts) {
  const unsigned baseFamily = (eax >> 8) & 0xF;
  facts.family = baseFamily == 0xF ? baseFamily + ((eax >> 20) & 0xFF) : baseFamily;
  facts.model = (eax >> 4) & 0xF;
  if (baseFamily == 0x6 || baseFamily == 0xF) facts.model += ((eax >> 16) & 0xF) << 4;
  facts.stepping = eax & 0xF;
}

std::string ProcessorText(const ProcessorFacts& facts) {
  switch (facts.processorClass) {
    case ProcessorClass::I386:
      return "386";
    case ProcessorClass::I486WithoutCpuid:
      return "486 without CPUID";
    case ProcessorClass::WithCpuid:
      break;
  }
  return facts.vendor + ", family " + DecimalText(std::uint64_t{facts.family}) + ", model " +
         DecimalText(std::uint64_t{facts.model}) + ", stepping " +
         DecimalText(std::uint64_t{facts.stepping});
}

bool HasNumericErrorBit(const ProcessorFacts& facts) {
  return facts.processorClass != ProcessorClass::I386;
}

std::string X87Text(const X87Facts& facts, bool softwareUnit) {
  if (facts.present) {
    return std::string("found by FNINIT and FNSTSW: ") +
           (softwareUnit ? "the software unit, as asked" : "the x87 unit");
  }
  return "none (FNSTSW after FNINIT gives " + HexText(facts.status, 4) + ", FNSTCW " +
         HexText(facts.control, 4) + "): the software unit";
}

std::string ControlRegisterText(std::uint32_t cr0) {
  std::string names;
  for (const NamedBit& named : kCr0Bits) {
    if ((cr0 & named.bit) == 0) continue;
    if (!names.empty()) names += ' ';
    names += named.name;
  }
  return HexText(cr0, 8) + " (" + names + ")";
}

std::uint32_t ControlRegisterForCheck(std::uint32_t cr0, const ProcessorFacts& processor,
                                      const X87Facts& x87) {
  cr0 &= ~(kCr0Emulation | kCr0TaskSwitched | kCr0MonitorCoprocessor | kCr0NumericError);
  if (!x87.present) return cr0 | kCr0Emulation;
  cr0 |= kCr0MonitorCoprocessor;
  if (HasNumericErrorBit(processor)) cr0 |= kCr0NumericError;
  return cr0;
}

ProcessorFacts IdentifyProcessor() {
  ProcessorFacts facts;
  std::uint32_t registers[4];
  if (FlagToggles(kAlignmentCheckFlag) == 0) return facts;  // a 386
  if (ReadCpuid(0, 0, registers) == 0) {
    facts.processorClass = ProcessorClass::I486WithoutCpuid;
    return facts;
  }
  // Step 1: the vendor, the 12 bytes of leaf 0 in the order EBX, EDX, ECX.
  facts.processorClass = ProcessorClass::WithCpuid;
  const std::uint32_t highestLeaf = registers[0];
  char vendor[12];
  std::memcpy(vendor, &registers[1], 4);
  std::memcpy(vendor + 4, &registers[3], 4);
  std::memcpy(vendor + 8, &registers[2], 4);
  facts.vendor.assign(vendor, sizeof vendor);
  // Step 2: the signature and features of leaf 1, the extended features of leaf 7.
  if (highestLeaf >= 1 && ReadCpuid(1, 0, registers) != 0) {
    DecodeSignature(registers[0], facts);
    facts.moreFeatures = registers[2];
    facts.features = registers[3];
  }
  if (highestLeaf >= 7 && ReadCpuid(7, 0, registers) != 0) facts.extendedFeatures = registers[1];
  return facts;
}

bool HasQemuFirmware() {
  WritePort16(0x510, 0x0000);  // the signature's selector
  char signature[4];
  for (char& c : signature) c = static_cast<char>(ReadPort8(0x511));
  return std::memcmp(signature, "QEMU", 4) == 0;
}

X87Facts FindTheX87() {
  X87Facts facts;
  facts.present = FindX87(&facts.status, &facts.control) != 0;
  return facts;
}

}  // namespace torvanix::bare
