#include "compare_report/operand_text.h"

#include <charconv>

namespace torvanix {

namespace {

// Returns the value of text when it is exactly digits hex digits.
std::optional<std::uint64_t> HexDigits(std::string_view text, std::size_t digits) {
  std::uint64_t value = 0;
  if (text.size() != digits) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ExtendedBits> ParseOperand(OperandForm form, std::string_view text) {
  std::size_t digits = 16;
  switch (form) {
    case OperandForm::M32:
    case OperandForm::Int32:
      digits = 8;
      break;
    case OperandForm::Int16:
    case OperandForm::ControlWord:
      digits = 4;
      break;
    case OperandForm::M64:
    case OperandForm::Int64:
      break;
    case OperandForm::Packed: {
      // Ten bytes, high to low: the top two ride in signExponent, as OperandText writes them.
      if (text.size() != 20) return std::nullopt;
      const auto high = HexDigits(text.substr(0, 4), 4);
      const auto low = HexDigits(text.substr(4), 16);
      if (!high || !low) return std::nullopt;
      return ExtendedBits{*low, static_cast<std::uint16_t>(*high)};
    }
    case OperandForm::M80:
    case OperandForm::M80Reversed: {
      if (text.size() != 21 || text[4] != ':') return std::nullopt;
      const auto signExponent = HexDigits(text.substr(0, 4), 4);
      const auto significand = HexDigits(text.substr(5), 16);
      if (!signExponent || !significand) return std::nullopt;
      return ExtendedBits{*significand, static_cast<std::uint16_t>(*signExponent)};
    }
  }
  const auto bits = HexDigits(text, digits);
  if (!bits) return std::nullopt;
  return ExtendedBits{*bits, 0};
}

std::optional<TypedPattern> ParsePattern(std::string_view text) {
  const Precision type = text.size() == 8 ? Precision::Single : Precision::Double;
  const auto bits = HexDigits(text, type == Precision::Single ? 8 : 16);
  if (!bits) return std::nullopt;
  return TypedPattern{type, *bits};
}

}  // namespace torvanix
