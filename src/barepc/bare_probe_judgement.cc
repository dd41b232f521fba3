#include "barepc/bare_probe_judgement.h"

#include "barepc/interrupts.h"
#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

std::uint32_t Word(const std::uint8_t* bytes) {
  return bytes[0] | static_cast<std::uint32_t>(bytes[1]) << 8;
}
std::uint32_t Dword(const std::uint8_t* bytes) {
  return Word(bytes) | Word(bytes + 2) << 16;
}

constexpr std::uint16_t kStatusErrors = 0x00BF;          // the exception flags, SF and ES
constexpr std::uint16_t kZeroDivideAndSummary = 0x0084;  // ZE and ES

// Returns the vector's name as the report gives it.
std::string DeliveryName(std::uint32_t vector) {
  if (vector == kFloatingPointError) return "#MF";
  if (vector == kMathIrqVector) return "IRQ 13";
  return "vector " + HexText(vector, 2) + "h";
}

}  // namespace

int EnvironmentBytes(EnvironmentForm form) {
  return form == EnvironmentForm::Protected16 || form == EnvironmentForm::Real16 ? 14 : 28;
}

EnvironmentFields DecodeEnvironment(EnvironmentForm form, const std::uint8_t* image) {
  EnvironmentFields fields;
  const bool wide = EnvironmentBytes(form) == 28;
  const int step = wide ? 4 : 2;  // the 32-bit forms give each word a doubleword
  fields.control = static_cast<std::uint16_t>(Word(image));
  fields.status = static_cast<std::uint16_t>(Word(image + step));
  fields.tags = static_cast<std::uint16_t>(Word(image + 2 * step));
  const std::uint8_t* pointers = image + 3 * step;
  switch (form) {
    case EnvironmentForm::Protected16:
      fields.instruction = Word(pointers);
      fields.codeSelector = static_cast<std::uint16_t>(Word(pointers + 2));
      fields.operand = Word(pointers + 4);
      fields.dataSelector = static_cast<std::uint16_t>(Word(pointers + 6));
      break;
    case EnvironmentForm::Protected32: {
      const std::uint32_t selectorAndOpcode = Dword(pointers + 4);
      fields.instruction = Dword(pointers);
      fields.codeSelector = static_cast<std::uint16_t>(selectorAndOpcode);
      fields.opcode = static_cast<std::uint16_t>(selectorAndOpcode >> 16 & 0x7FF);
      fields.zeroBitsClear = (selectorAndOpcode >> 27) == 0;
      fields.operand = Dword(pointers + 8);
      fields.dataSelector = static_cast<std::uint16_t>(Word(pointers + 12));
      break;
    }
    case EnvironmentForm::Real16: {
      const std::uint32_t high = Word(pointers + 2), dataHigh = Word(pointers + 6);
      fields.instruction = Word(pointers) | (high >> 12) << 16;
      fields.opcode = static_cast<std::uint16_t>(high & 0x7FF);
      fields.operand = Word(pointers + 4) | (dataHigh >> 12) << 16;
      fields.zeroBitsClear = (high & 0x800) == 0 && (dataHigh & 0xFFF) == 0;
      break;
    }
    case EnvironmentForm::Real32: {
      const std::uint32_t high = Dword(pointers + 4), dataHigh = Dword(pointers + 12);
      fields.instruction = Word(pointers) | (high >> 12 & 0xFFFF) << 16;
      fields.opcode = static_cast<std::uint16_t>(high & 0x7FF);
      fields.operand = Word(pointers + 8) | (dataHigh >> 12 & 0xFFFF) << 16;
      fields.zeroBitsClear = (high & 0xF0000800) == 0 && (dataHigh & 0xF0000FFF) == 0;
      break;
    }
  }
  return fields;
}

std::string EnvironmentText(EnvironmentForm form, const EnvironmentFields& fields) {
  std::string text = "cw " + HexText(fields.control, 4) + " sw " + HexText(fields.status, 4) +
                     " tw " + HexText(fields.tags, 4);
  auto pointer = [&](const char* name, std::uint32_t address, std::uint16_t selector) {
    switch (form) {
      case EnvironmentForm::Protected16:
        return std::string(" ") + name + " " + HexText(selector, 4) + ":" + HexText(address, 4);
      case EnvironmentForm::Protected32:
        return std::string(" ") + name + " " + HexText(selector, 4) + ":" + HexText(address, 8);
      case EnvironmentForm::Real16:
        return std::string(" ") + name + " " + HexText(address, 5);
      case EnvironmentForm::Real32:
        break;
    }
    return std::string(" ") + name + " " + HexText(address, 8);
  };
  text += pointer("ip", fields.instruction, fields.codeSelector);
  if (form != EnvironmentForm::Protected16) text += " op " + HexText(fields.opcode, 3);
  text += pointer("dp", fields.operand, fields.dataSelector);
  if (!fields.zeroBitsClear) text += " (bits documented as 0 set)";
  return text;
}

Verdict JudgeEnvironment(EnvironmentForm form, const EnvironmentFields& fields,
                         const EnvironmentFields& expected, const EnvironmentLeeway& leeway) {
  const bool protectedMode =
      form == EnvironmentForm::Protected16 || form == EnvironmentForm::Protected32;
  bool choice = false;
  // A field right, or another value the leeway allows (which makes it the maker's choice).
  auto allowed = [&choice](bool same, bool otherwise) {
    if (!same && otherwise) choice = true;
    return same || otherwise;
  };
  const bool sound =
      fields.control == expected.control && fields.status == expected.status &&
      fields.tags == expected.tags && fields.instruction == expected.instruction &&
      fields.zeroBitsClear &&
      allowed(fields.opcode == expected.opcode, leeway.opcodeMayBeZero && fields.opcode == 0) &&
      allowed(fields.operand == expected.operand && fields.dataSelector == expected.dataSelector,
              leeway.operandPointerFree ||
                  (leeway.selectorsMayBeZero && fields.operand == expected.operand &&
                   fields.dataSelector == 0)) &&
      (!protectedMode || allowed(fields.codeSelector == expected.codeSelector,
                                 leeway.selectorsMayBeZero && fields.codeSelector == 0));
  if (!sound) return Verdict::Failed;
  return choice ? Verdict::MakersChoice : Verdict::Exact;
}

std::string PendingText(const PendingOutcome& outcome, const PendingLabels& labels, bool store) {
  std::string text;
  if (outcome.end == GuardedEnd::Finished) {
    text = std::string("no trap, past ") + labels.waitingName;
  } else if (outcome.end == GuardedEnd::NoAnswer) {
    return GuardedEndText(outcome.end);
  } else {
    text = DeliveryName(outcome.vector);
    if (outcome.eip == labels.waiting) {
      text += std::string(" at ") + labels.waitingName;
    } else if (outcome.eip == labels.marker) {
      text += " before the store after fdiv";
    } else if (outcome.eip == labels.after) {
      text += std::string(" after ") + labels.waitingName;
    } else {
      text += " at " + HexText(outcome.eip, 8);
    }
  }
  if (store) text += outcome.storeWritten ? ", m64 written" : ", m64 untouched";
  const std::uint16_t errors = outcome.status & kStatusErrors;
  text += errors == kZeroDivideAndSummary ? ", ZE ES" : ", status " + HexText(outcome.status, 4);
  text += outcome.instruction == labels.divide ? ", ip at fdiv"
                                               : ", ip " + HexText(outcome.instruction, 8);
  return text;
}

std::string PendingExpectedText(std::uint32_t vector, const PendingLabels& labels, bool store) {
  return DeliveryName(vector) + " at " + labels.waitingName + (store ? ", m64 untouched" : "") +
         ", ZE ES, ip at fdiv";
}

Verdict JudgePending(const PendingOutcome& outcome, std::uint32_t vector,
                     const PendingLabels& labels) {
  const bool rest = outcome.end == GuardedEnd::ArithmeticTrap && outcome.vector == vector &&
                    !outcome.storeWritten &&
                    (outcome.status & kStatusErrors) == kZeroDivideAndSummary &&
                    outcome.instruction == labels.divide;
  if (!rest) return Verdict::Failed;
  if (outcome.eip == labels.waiting) return Verdict::Exact;
  if (vector == kMathIrqVector && outcome.eip == labels.marker) return Verdict::MakersChoice;
  return Verdict::Failed;
}

}  // namespace torvanix::bare
