#include "freestanding/number_digits.h"

namespace torvanix {

std::string HexText(std::uint64_t value, int digits, HexLetters letters) {
  const char* symbols = letters == HexLetters::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  char text[16];
  int count = 0;
  do {
    text[15 - count++] = symbols[value & 0xF];
    value >>= 4;
  } while (value != 0);
  std::string result;
  if (digits > count) result.assign(static_cast<std::size_t>(digits - count), '0');
  result.append(text + 16 - count, static_cast<std::size_t>(count));
  return result;
}

std::string DecimalText(std::uint64_t value) {
  char text[20];
  int count = 0;
  do {
    text[19 - count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return std::string(text + 20 - count, static_cast<std::size_t>(count));
}

std::string DecimalText(std::int64_t value) {
  // The magnitude in unsigned arithmetic, which also holds the most negative value's.
  const auto magnitude = static_cast<std::uint64_t>(value);
  if (value >= 0) return DecimalText(magnitude);
  return "-" + DecimalText(~magnitude + 1);
}

}  // namespace torvanix
