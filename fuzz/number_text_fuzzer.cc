// Every bit pattern of the three number types prints: well-formed text within the type's
// length and with the pattern's sign, and for every value the conversion covers, text that
// the program's own numeric entry reads back to within the precision it shows.
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "entry/parse_number.h"
#include "fpu/float_unit.h"
#include "fuzz/fuzz_target.h"
#include "numtext/number_text.h"

namespace torvanix::fuzzing {
namespace {

constexpr std::size_t kIntegerTextLimit = 6;
constexpr std::size_t kSingleTextLimit = 13;
constexpr int kSingleDigits = 7;
constexpr int kDoubleDigits = 16;
constexpr int kTinyDoubleDigits = 15;  // where the exponent needs three digits
constexpr int kFirstThreeDigitExponent = -100;

// What a number text says: its sign, significant digits and the power of ten of the first one.
struct TextReading {
  bool negative = false;
  int significantDigits = 0;
  int leadingExponent = 0;  // the first significant digit stands for 10^leadingExponent
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Reads "d[.ddd]" + letter + sign + exponent digits; nothing when the text is not of that form.
std::optional<TextReading> ReadExponentForm(const std::string& body, char letter) {
  const std::size_t at = body.find(letter);
  if (at == std::string::npos || at == 0) return std::nullopt;
  const std::string mantissa = body.substr(0, at);
  const std::string exponent = body.substr(at + 1);
  if (mantissa[0] < '1' || mantissa[0] > '9') return std::nullopt;
  if (mantissa.size() > 1) {
    // The point and at least one fraction digit, the last of them not 0.
    if (mantissa.size() < 3 || mantissa[1] != '.' || mantissa.back() == '0') return std::nullopt;
    for (std::size_t i = 2; i < mantissa.size(); ++i) {
      if (!IsDigit(mantissa[i])) return std::nullopt;
    }
  }
  // A sign that is always there, then two digits, or three for a magnitude of 100 or more.
  if (exponent.size() != 3 && exponent.size() != 4) return std::nullopt;
  if (exponent[0] != '+' && exponent[0] != '-') return std::nullopt;
  int magnitude = 0;
  for (std::size_t i = 1; i < exponent.size(); ++i) {
    if (!IsDigit(exponent[i])) return std::nullopt;
    magnitude = magnitude * 10 + (exponent[i] - '0');
  }
  if (exponent.size() == 4 && magnitude < 100) return std::nullopt;
  TextReading reading;
  reading.significantDigits = mantissa.size() == 1 ? 1 : static_cast<int>(mantissa.size()) - 1;
  reading.leadingExponent = exponent[0] == '-' ? -magnitude : magnitude;
  return reading;
}

// Reads fixed notation: digits with at most one point, no 0 before a point that has no other
// digit before it, no fraction ending in 0, and no leading zeros.
std::optional<TextReading> ReadFixedForm(const std::string& body, int shownDigits) {
  const std::size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
  if (point != std::string::npos && fraction.empty()) return std::nullopt;
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : whole + fraction) {
    if (!IsDigit(c)) return std::nullopt;
  }
  if (!whole.empty() && whole[0] == '0') return std::nullopt;
  if (!fraction.empty() && fraction.back() == '0') return std::nullopt;
  // Every digit within the shown places on its side of the point.
  if (static_cast<int>(whole.size()) > shownDigits) return std::nullopt;
  if (static_cast<int>(fraction.size()) > shownDigits) return std::nullopt;
  const std::string digits = whole + fraction;
  const std::size_t first = digits.find_first_not_of('0');
  const std::size_t last = digits.find_last_not_of('0');
  if (first == std::string::npos) return std::nullopt;
  TextReading reading;
  reading.significantDigits = static_cast<int>(last - first + 1);
  reading.leadingExponent = static_cast<int>(whole.size()) - 1 - static_cast<int>(first);
  return reading;
}

// Reads a nonzero number text of a Single or Double and checks its layout: fixed notation
// exactly when its digits fit within shownDigits places on each side of the point.
TextReading ReadNumberText(const std::string& text, char letter, int shownDigits) {
  Require(text.size() >= 2 && (text[0] == ' ' || text[0] == '-'), "a text starts with its sign");
  const std::string body = text.substr(1);
  std::optional<TextReading> reading = ReadExponentForm(body, letter);
  if (reading) {
    const int placesBeforePoint = reading->leadingExponent + 1;
    const int lastDigitExponent = placesBeforePoint - reading->significantDigits;
    Require(!(lastDigitExponent >= -shownDigits && placesBeforePoint <= shownDigits),
            "exponent notation only for digits that fixed notation cannot hold");
  } else {
    reading = ReadFixedForm(body, shownDigits);
    Require(reading.has_value(), "a text is in fixed or exponent notation");
  }
  Require(reading->significantDigits <= shownDigits, "no more significant digits than shown");
  reading->negative = text[0] == '-';
  return *reading;
}

// Checks that text reads back through numeric entry as one number within one unit of its last
// shown digit of value, plus what the reading's own roundings can add: the significand cut to
// 53 bits, one rounding per power-of-ten step and the final rounding to the type.
template <typename T>
void CheckReadsBack(T value, const std::string& text, const TextReading& reading, int shownDigits,
                    Precision type) {
  const ParsedNumber back = ParseNumber(text, 0, type, FloatUnitOf(kDefaultUnit));
  Require(back.status == ParseStatus::Number && back.next == text.size(),
          "a number text reads back as one whole number");
  Require(std::signbit(back.value) == reading.negative, "a text reads back with its sign");
  const long double magnitude = std::fabs(static_cast<long double>(value));
  const long double lastPlace =
      std::pow(10.0L, static_cast<long double>(reading.leadingExponent - shownDigits + 1));
  const long double ulp =
      static_cast<long double>(std::nextafter(static_cast<T>(magnitude), static_cast<T>(INFINITY)) -
                               static_cast<T>(magnitude));
  const int scaleSteps = (std::abs(reading.leadingExponent) + shownDigits) / 10 + 1;
  const long double tolerance = lastPlace + (2 + scaleSteps) * ulp;
  const long double error =
      std::fabs(static_cast<long double>(back.value) - static_cast<long double>(value));
  Require(error <= tolerance, "a text reads back within the precision it shows");
}

void CheckIntegerText(Integer value) {
  const std::string text = NumberText(value);
  const int wide = value;
  const std::string expected = (wide < 0 ? "-" : " ") + std::to_string(wide < 0 ? -wide : wide);
  Require(text == expected, "an Integer shows its sign position and all its digits");
  Require(text.size() <= kIntegerTextLimit, "an Integer text fits 6 characters");
}

void CheckSingleText(std::uint32_t bits) {
  const Single value = SingleFromBits(bits);
  const std::string text = NumberText(value);
  const bool negative = (bits & 0x80000000) != 0;  // the sign bit
  const int biasedExp = static_cast<int>((bits >> 23) & 0xFF);
  Require(text.size() <= kSingleTextLimit, "a Single text fits 13 characters");
  if ((bits & 0x7FFFFFFF) == 0) return Require(text == " 0", "a Single zero shows as 0");
  if (biasedExp >= 254) {  // 2^127 and more, infinities and NaNs
    return Require(text == (negative ? "-" : " ") + std::string("1.701412E+38"),
                   "a Single beyond the range shows the largest magnitude");
  }
  const TextReading reading = ReadNumberText(text, 'E', kSingleDigits);
  Require(reading.negative == negative, "a Single text has the sign of its pattern");
  CheckReadsBack(value, text, reading, kSingleDigits, Precision::Single);
}

void CheckDoubleText(std::uint64_t bits) {
  const Double value = DoubleFromBits(bits);
  const std::string text = NumberText(value);
  const bool negative = (bits & 0x8000000000000000) != 0;  // the sign bit
  const int biasedExp = static_cast<int>((bits >> 52) & 0x7FF);
  const Double magnitude = std::fabs(value);
  Require(text.size() <= kNumberTextWidth, "a Double text fits 22 characters");
  if ((bits & 0x7FFFFFFFFFFFFFFF) == 0) return Require(text == " 0", "a Double zero shows as 0");
  if (biasedExp >= 1150) {  // 2^127 and more, infinities and NaNs
    return Require(text == (negative ? "-" : " ") + std::string("1.701411834604692D+38"),
                   "a Double beyond the range shows the largest magnitude");
  }
  if (magnitude >= std::ldexp(1.0, -129) && magnitude < std::ldexp(1.0, -128)) {
    return Require(text == " 0", "a Double from 2^-129 to below 2^-128 shows as 0");
  }
  // Where the exponent needs three digits, one digit fewer keeps the text within 22.
  const TextReading layout = ReadNumberText(text, 'D', kDoubleDigits);
  const int shownDigits =
      layout.leadingExponent <= kFirstThreeDigitExponent ? kTinyDoubleDigits : kDoubleDigits;
  const TextReading reading = ReadNumberText(text, 'D', shownDigits);
  Require(reading.negative == negative, "a Double text has the sign of its pattern");
  CheckReadsBack(value, text, reading, shownDigits, Precision::Double);
}

}  // namespace
}  // namespace torvanix::fuzzing

// The first 2, 4 and 8 bytes of the input are an Integer, a Single and a Double pattern.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvanix::fuzzing;
  std::uint8_t bytes[8] = {};
  std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
  std::uint16_t integerBits;
  std::uint32_t singleBits;
  std::uint64_t doubleBits;
  std::memcpy(&integerBits, bytes, sizeof integerBits);
  std::memcpy(&singleBits, bytes, sizeof singleBits);
  std::memcpy(&doubleBits, bytes, sizeof doubleBits);
  CheckIntegerText(static_cast<torvanix::Integer>(integerBits));
  CheckSingleText(singleBits);
  CheckDoubleText(doubleBits);
  return 0;
}
