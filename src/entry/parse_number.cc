#include "entry/parse_number.h"

#include <cstdint>

#include "base/exact_conversions.h"
#include "entry/entry_rounding.h"

namespace torvanix {

namespace {

// Digits stop being added once the significand reaches 6553 times 2 to the 48th, so
// that ten times it plus a digit still fits in 64 bits.
constexpr std::uint64_t kSignificandBound = 0x1999000000000000;  // 1844505522384928768
constexpr std::uint64_t kExactSingleLimit = 0x01000000;          // 2 to the 24th
constexpr std::uint32_t kConstantLimit = 0xFFFF;                 // 16 bits
constexpr int kExponentLimit = 32767;
constexpr int kLargestScaleStep = 10;
constexpr int kEnd = -1;

// Walks the text, skipping blanks before every character it looks at.
class NumberScanner {
 public:
  NumberScanner(const String& text, std::size_t position) : text_(text), position_(position) {}

  // Returns the next character other than a blank, letters in upper case, or kEnd.
  int Peek() {
    while (position_ < text_.size() && IsBlank(text_[position_])) ++position_;
    if (position_ == text_.size()) return kEnd;
    const int code = static_cast<unsigned char>(text_[position_]);
    return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code;
  }
  // Consumes the character that Peek returned.
  void Take() { ++position_; }
  // Consumes the next character if it is code.
  bool TakeIf(int code) {
    if (Peek() != code) return false;
    Take();
    return true;
  }
  std::size_t position() const { return position_; }

 private:
  const String& text_;
  std::size_t position_;
};

// Returns the value of code as a digit of base, or -1 when it is none.
int DigitValue(int code, int base) {
  int digit = -1;
  if (code >= '0' && code <= '9') digit = code - '0';
  if (code >= 'A' && code <= 'F') digit = code - 'A' + 10;
  return digit < base ? digit : -1;
}

// The pieces a number is read into before its value is formed.
struct NumberParts {
  bool overflow = false;
  bool negative = false;
  bool isConstant = false;  // a 16-bit constant: value holds it exactly
  Double constant = 0.0;
  std::uint64_t significand = 0;
  int scale = 0;  // the decimal scale: significand times 10 to the scale
};

// Reads "&H", "&O" or "&" and the digits after it, the "&" already consumed.
void ReadConstant(NumberScanner& scanner, NumberParts& parts) {
  int base = 8;
  if (scanner.TakeIf('H')) {
    base = 16;
  } else {
    scanner.TakeIf('O');
  }
  std::uint32_t value = 0;
  for (int digit; (digit = DigitValue(scanner.Peek(), base)) >= 0; scanner.Take()) {
    value = value * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(digit);
    if (value > kConstantLimit) {
      parts.overflow = true;
      return;
    }
  }
  parts.isConstant = true;
  parts.constant = ExactDouble(static_cast<Integer>(static_cast<std::uint16_t>(value)));
}

// Reads an optional sign and the digits with at most one point among them.
void ReadDecimal(NumberScanner& scanner, NumberParts& parts) {
  if (scanner.TakeIf('-')) {
    parts.negative = true;
  } else {
    scanner.TakeIf('+');
  }
  bool afterPoint = false;
  for (;;) {
    const int code = scanner.Peek();
    if (code == '.' && !afterPoint) {
      afterPoint = true;
    } else if (code >= '0' && code <= '9') {
      const int digit = code - '0';
      if (parts.significand < kSignificandBound) {
        parts.significand = parts.significand * 10 + static_cast<std::uint64_t>(digit);
        if (afterPoint) --parts.scale;
      } else if (!afterPoint) {
        // A digit past the bound still counts as a power of ten before the point. A non-zero
        // one would also set the lowest bit as a sticky bit, but that bit of a significand of
        // 61 bits or more never reaches the Double: SignificandToDouble's test shows it.
        ++parts.scale;
      }
    } else {
      return;
    }
    scanner.Take();
  }
}

// Reads either a type mark or an exponent; returns the exponent's signed value.
int ReadSuffix(NumberScanner& scanner) {
  const int code = scanner.Peek();
  if (code == '!' || code == '#' || code == '%') {
    scanner.Take();  // the value keeps its target's type whatever the mark says
    return 0;
  }
  if (code != 'E' && code != 'D') return 0;
  scanner.Take();
  bool negative = false;
  if (scanner.TakeIf('-')) {
    negative = true;
  } else {
    scanner.TakeIf('+');
  }
  int exponent = 0;
  for (int digit; (digit = DigitValue(scanner.Peek(), 10)) >= 0; scanner.Take()) {
    exponent = exponent * 10 + digit;
    if (exponent > kExponentLimit) exponent = kExponentLimit;
  }
  return negative ? -exponent : exponent;
}

// Multiplies or divides value by 10 to the scale in steps of at most 10 to the 10th.
Double ApplyScale(Double value, int scale, const FloatUnit& unit) {
  while (scale > kLargestScaleStep) {
    value = unit.ScaleByPowerOfTen(value, kLargestScaleStep);
    scale -= kLargestScaleStep;
  }
  while (scale < -kLargestScaleStep) {
    value = unit.ScaleByPowerOfTen(value, -kLargestScaleStep);
    scale += kLargestScaleStep;
  }
  return scale == 0 ? value : unit.ScaleByPowerOfTen(value, scale);
}

// Forms the value of the parts in type; the result is exact in type.
Double FormValue(const NumberParts& parts, Precision type, const FloatUnit& unit) {
  // Step 1: the unscaled value, held as a Single only when that is exact.
  bool heldAsSingle = type == Precision::Single;
  Double value = parts.constant;
  if (!parts.isConstant) {
    if (heldAsSingle && parts.significand < kExactSingleLimit) {
      value = ExactDouble(static_cast<std::int64_t>(parts.significand));  // below 2 to the 24th
    } else {
      heldAsSingle = false;
      value = SignificandToDouble(parts.significand);
    }
    // Step 2: the sign; a zero significand stays plus zero.
    if (parts.negative && parts.significand != 0) value = -value;
  }
  // Step 3: the decimal scale, on the value widened to Double.
  if (parts.scale != 0) {
    heldAsSingle = false;
    value = ApplyScale(value, parts.scale, unit);
  }
  // Step 4: a Double meant for a Single is rounded to it.
  if (type == Precision::Single && !heldAsSingle) {
    value = WidenedSingle(unit.RoundToSingle(value));
  }
  return value;
}

}  // namespace

ParsedNumber ParseNumber(const String& text, std::size_t position, Precision type,
                         const FloatUnit& unit) {
  NumberScanner scanner(text, position);
  NumberParts parts;
  if (scanner.TakeIf('&')) {
    ReadConstant(scanner, parts);
  } else {
    ReadDecimal(scanner, parts);
  }
  if (parts.overflow) return ParsedNumber{ParseStatus::Overflow, 0.0, scanner.position()};
  // Either form may carry one mark or one exponent, never both.
  parts.scale += ReadSuffix(scanner);
  const Double value = FormValue(parts, type, unit);
  scanner.Peek();  // leave the position on the character that ends the number
  return ParsedNumber{ParseStatus::Number, value, scanner.position()};
}

}  // namespace torvanix
