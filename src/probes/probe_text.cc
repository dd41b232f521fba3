#include "probes/probe_text.h"

#include "base/x87_words.h"
#include "freestanding/number_digits.h"

namespace torvanix {

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Exact:
      return "exact";
    case Verdict::OneUnit:
      return "1 ulp";
    case Verdict::MakersChoice:
      return "maker's choice";
    case Verdict::NotSupported:
      return "-";
    case Verdict::Failed:
      break;
  }
  return "FAIL";
}

std::string ExtendedText(ExtendedBits bits) {
  return HexText(bits.signExponent, 4) + ":" + HexText(bits.significand, 16);
}

namespace {

// Returns FCOMI's flags as the ordering they stand for, or as the flags set.
std::string FlagsText(std::uint8_t flags) {
  switch (flags) {
    case 0:
      return "above";
    case kFlagCarry:
      return "below";
    case kFlagZero:
      return "equal";
    case kFlagCarry | kFlagParity | kFlagZero:
      return "unordered";
    default:
      break;
  }
  std::string text;
  if (flags & kFlagZero) text += "ZF";
  if (flags & kFlagParity) text += text.empty() ? "PF" : "+PF";
  if (flags & kFlagCarry) text += text.empty() ? "CF" : "+CF";
  return text;
}

// Returns a packed decimal's ten bytes, high to low.
std::string PackedText(ExtendedBits bits) {
  return HexText(bits.signExponent, 4) + HexText(bits.significand, 16);
}

// The status bits as a report names them, in its order.
constexpr struct {
  std::uint16_t bit;
  const char* letters;
} kStatusLetters[] = {
    {StatusWord::kInvalid, "IE"},    {StatusWord::kDenormal, "DE"},
    {StatusWord::kZeroDivide, "ZE"}, {StatusWord::kOverflow, "OE"},
    {StatusWord::kUnderflow, "UE"},  {StatusWord::kPrecision, "PE"},
    {StatusWord::kStackFault, "SF"}, {StatusWord::kCondition0, "C0"},
    {StatusWord::kCondition1, "C1"}, {StatusWord::kCondition2, "C2"},
    {StatusWord::kCondition3, "C3"},
};

}  // namespace

std::string StatusText(std::uint16_t status) {
  std::string text;
  for (const auto& entry : kStatusLetters) {
    if ((status & entry.bit) == 0) continue;
    if (!text.empty()) text += ' ';
    text += entry.letters;
  }
  return text;
}

std::string StatusDifferenceText(std::uint16_t status, std::uint16_t expected) {
  std::string text;
  for (const auto& entry : kStatusLetters) {
    const bool has = (status & entry.bit) != 0, wanted = (expected & entry.bit) != 0;
    if (has == wanted) continue;
    if (!text.empty()) text += ", ";
    text += std::string(entry.letters) + (wanted ? " missing" : " extra");
  }
  return text;
}

std::string OperandText(OperandForm form, ExtendedBits bits) {
  switch (form) {
    case OperandForm::M32:
    case OperandForm::Int32:
      return HexText(bits.significand, 8);
    case OperandForm::M64:
    case OperandForm::Int64:
      return HexText(bits.significand, 16);
    case OperandForm::Int16:
    case OperandForm::ControlWord:
      return HexText(bits.significand, 4);
    case OperandForm::Packed:
      return PackedText(bits);
    case OperandForm::M80:
    case OperandForm::M80Reversed:
      break;
  }
  return ExtendedText(bits);
}

std::string ProbeValueText(ResultForm form, const ProbeResult& result) {
  switch (form) {
    case ResultForm::M32:
    case ResultForm::Int32:
      return HexText(result.value.significand, 8);
    case ResultForm::M64:
    case ResultForm::Int64:
      return HexText(result.value.significand, 16);
    case ResultForm::Int16:
    case ResultForm::ControlWord:
    case ResultForm::TagWord:
      return HexText(result.value.significand, 4);
    case ResultForm::Packed:
      return PackedText(result.value);
    case ResultForm::Pair:
      return ExtendedText(result.value) + "/" + ExtendedText(result.second);
    case ResultForm::Flags:
      return FlagsText(result.flags);
    case ResultForm::Status:
      return "";
    case ResultForm::Tags:
      return "tags " + HexText(result.second.significand, 4);
    case ResultForm::M80:
      break;
  }
  return ExtendedText(result.value);
}

std::string ProbeResultText(ResultForm form, const ProbeResult& result) {
  const std::string value = ProbeValueText(form, result);
  const std::string status = StatusText(result.status);
  if (value.empty()) return status.empty() ? "-" : status;
  return status.empty() ? value : value + " " + status;
}

}  // namespace torvanix
