#include "report/report_text.h"

#include <cassert>
#include <cstdio>

#include "freestanding/number_digits.h"
#include "numtext/number_text.h"

namespace torvanix {

std::string PatternText(std::uint64_t bits, Precision type) {
  if (type == Precision::Single) return HexText(bits & 0xFFFFFFFF, 8);
  return HexText(bits, 16);
}

String ResultText(std::uint64_t bits, Precision type) {
  if (type == Precision::Single) {
    return NumberText(SingleFromBits(static_cast<std::uint32_t>(bits)));
  }
  return NumberText(DoubleFromBits(bits));
}

const char* TypeName(Precision type) {
  return type == Precision::Single ? "Single" : "Double";
}

std::string PadRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}

std::string PadLeft(std::string_view text, std::size_t width) {
  std::string padded;
  if (text.size() < width) padded.assign(width - text.size(), ' ');
  padded.append(text);
  return padded;
}

std::string ShareText(std::uint64_t part, std::uint64_t whole) {
  const std::uint64_t perMillion = whole == 0 ? 0 : part * 1'000'000 / whole;
  std::string decimals = std::to_string(perMillion % 10'000);
  decimals.insert(0, 4 - decimals.size(), '0');
  return std::to_string(perMillion / 10'000) + "." + decimals;
}

std::string PrintableText(std::string_view text) {
  std::string printable;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      printable += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {  // the blank to the tilde
      printable += c;
    } else {
      printable += "\\x" + HexText(byte, 2, HexLetters::Lower);
    }
  }
  return printable;
}

std::string QuotedText(std::string_view text) {
  return "'" + PrintableText(text) + "'";
}

std::string CommandWord(std::string_view text) {
  assert(text.find_first_of("\"\\$`") == text.npos);
  if (text.find(' ') == text.npos) return std::string(text);
  const char quote = text.find('\'') == text.npos ? '\'' : '"';
  return quote + std::string(text) + quote;
}

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string NanosecondsText(double nanoseconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", nanoseconds);
  return text;
}

}  // namespace torvanix
