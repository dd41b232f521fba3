#include "probes/probe_text.h"

#include <cstdio>

namespace torvanix {

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::Exact:
      return "exact";
    case Verdict::OneUnit:
      return "1 ulp";
    case Verdict::MakersChoice:
      return "maker's choice";
    case Verdict::Failed:
      break;
  }
  return "FAIL";
}

std::string ExtendedText(ExtendedBits bits) {
  char text[22];
  std::snprintf(text, sizeof text, "%04X:%016llX", static_cast<unsigned>(bits.signExponent),
                static_cast<unsigned long long>(bits.significand));
  return text;
}

namespace {

// Returns the low digits hex digits of bits.
std::string HexText(std::uint64_t bits, int digits) {
  char text[17];
  std::snprintf(text, sizeof text, "%0*llX", digits, static_cast<unsigned long long>(bits));
  return text;
}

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

}  // namespace

std::string OperandText(OperandForm form, ExtendedBits bits) {
  switch (form) {
    case OperandForm::M32:
      return HexText(bits.significand, 8);
    case OperandForm::M64:
      return HexText(bits.significand, 16);
    case OperandForm::M80:
      break;
  }
  return ExtendedText(bits);
}

std::string ProbeResultText(ResultForm form, const ProbeResult& result) {
  switch (form) {
    case ResultForm::M32:
      return HexText(result.value.significand, 8);
    case ResultForm::M64:
      return HexText(result.value.significand, 16);
    case ResultForm::WithC2:
      return ExtendedText(result.value) + ((result.flags & kFlagC2) ? " C2=1" : " C2=0");
    case ResultForm::Pair:
      return ExtendedText(result.value) + "/" + ExtendedText(result.second);
    case ResultForm::Flags:
      return FlagsText(result.flags);
    case ResultForm::ControlWord:
      return HexText(result.value.significand, 4);
    case ResultForm::M80:
      break;
  }
  return ExtendedText(result.value);
}

}  // namespace torvanix
