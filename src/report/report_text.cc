#include "report/report_text.h"

#include <cassert>

#include "base/ieee.h"
#include "base/wide_integer.h"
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

// As the C library's "%.2f" writes it, worked out in integers: the value in hundredths,
// rounded once from its exact binary value to the nearest, an exact half to the even one.
std::string NanosecondsText(double nanoseconds) {
  // Step 1: the value as significand times 2 to the exponent; it is neither negative nor NaN.
  const std::uint64_t bits = DoubleBits(nanoseconds);
  assert((bits & DoubleFormat::kSignBit) == 0);
  const int field = static_cast<int>(bits >> DoubleFormat::kFractionBits);
  assert(field < DoubleFormat::kExponentAllOnes);
  std::uint64_t significand = bits & DoubleFormat::kFractionMask;
  if (field != 0) significand |= DoubleFormat::kHiddenBit;
  const int exponent = (field != 0 ? field : 1) - DoubleFormat::kBias - DoubleFormat::kFractionBits;
  // Step 2: the hundredths, exact below 2 to the 60 before the shift; a time of years per
  // repetition would be needed to carry them past 64 bits.
  const UInt128 scaled = UInt128(significand) * UInt128(100);
  UInt128 hundredths;
  if (exponent >= 0) {
    assert(exponent < 4);
    hundredths = scaled << exponent;
  } else if (-exponent < 128) {
    const int shift = -exponent;
    hundredths = scaled >> shift;
    const UInt128 dropped = scaled - (hundredths << shift);
    const UInt128 half = UInt128(1) << (shift - 1);
    if (dropped > half || (dropped == half && (hundredths.Low() & 1) != 0)) {
      hundredths = hundredths + UInt128(1);
    }
  }
  // Step 3: the whole nanoseconds, the point and two decimals.
  const std::uint64_t value = hundredths.Low();
  const std::uint64_t decimals = value % 100;
  return DecimalText(value / 100) + "." + static_cast<char>('0' + decimals / 10) +
         static_cast<char>('0' + decimals % 10);
}

}  // namespace torvanix
