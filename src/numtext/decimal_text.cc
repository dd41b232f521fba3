#include "numtext/decimal_text.h"

#include <cassert>

namespace torvanix {

namespace {

// The longest text: sign, 16 digits, point, letter, exponent sign and three exponent digits.
constexpr int kTextCapacity = 24;

// A digit string D without leading zeros and the exponent d of its last digit.
struct DecimalForm {
  std::uint64_t digits;
  int exponent;
};

std::uint64_t PowerOfTenInteger(int count) {
  std::uint64_t power = 1;
  for (int i = 0; i < count; ++i) power *= 10;
  return power;
}

// Keeps the first shownDigits digits; only the first dropped digit decides the rounding.
DecimalForm RoundToShownDigits(DecimalForm form, int shownDigits) {
  const int dropped = DecimalDigitCount(form.digits) - shownDigits;
  if (dropped > 0) {
    const std::uint64_t withDecidingDigit = form.digits / PowerOfTenInteger(dropped - 1);
    form.digits = withDecidingDigit / 10;
    if (withDecidingDigit % 10 >= 5) ++form.digits;  // all nines become 1 and zeros, shed below
    form.exponent += dropped;
  }
  while (form.digits % 10 == 0) {
    form.digits /= 10;
    ++form.exponent;
  }
  return form;
}

// A small text buffer; the result string is the only allocation.
struct TextBuilder {
  char text[kTextCapacity];
  int length = 0;

  void Put(char c) { text[length++] = c; }
  void PutZeros(int count) {
    for (int i = 0; i < count; ++i) Put('0');
  }
  void PutDigits(const char* digits, int count) {
    for (int i = 0; i < count; ++i) Put(digits[i]);
  }
};

// Writes |e| with at least two digits.
void PutExponent(TextBuilder& out, int e) {
  out.Put(e < 0 ? '-' : '+');
  const int magnitude = e < 0 ? -e : e;
  if (magnitude >= 100) out.Put(static_cast<char>('0' + magnitude / 100));
  out.Put(static_cast<char>('0' + magnitude / 10 % 10));
  out.Put(static_cast<char>('0' + magnitude % 10));
}

}  // namespace

int DecimalDigitCount(std::uint64_t value) {
  int count = 1;
  while (value >= 10) {
    value /= 10;
    ++count;
  }
  return count;
}

String DecimalText(bool negative, std::uint64_t scaled, int exponent, DecimalStyle style) {
  assert(scaled > 0 && style.shownDigits >= 1 && style.shownDigits <= 16);
  // Step 1: round to the shown digits and spell them.
  const DecimalForm form = RoundToShownDigits({scaled, exponent}, style.shownDigits);
  char digits[20];
  const int count = DecimalDigitCount(form.digits);
  std::uint64_t rest = form.digits;
  for (int i = count - 1; i >= 0; --i, rest /= 10) digits[i] = static_cast<char>('0' + rest % 10);
  // Step 2: fixed notation when every digit lies within the shown places on its side.
  TextBuilder out;
  out.Put(negative ? '-' : ' ');
  const int placesBeforePoint = count + form.exponent;
  if (form.exponent >= -style.shownDigits && placesBeforePoint <= style.shownDigits) {
    if (placesBeforePoint <= 0) {
      out.Put('.');
      out.PutZeros(-placesBeforePoint);
      out.PutDigits(digits, count);
    } else if (placesBeforePoint < count) {
      out.PutDigits(digits, placesBeforePoint);
      out.Put('.');
      out.PutDigits(digits + placesBeforePoint, count - placesBeforePoint);
    } else {
      out.PutDigits(digits, count);
      out.PutZeros(placesBeforePoint - count);
    }
    return String(out.text, static_cast<std::size_t>(out.length));
  }
  // Step 3: exponent notation, one digit before the point.
  out.Put(digits[0]);
  if (count > 1) {
    out.Put('.');
    out.PutDigits(digits + 1, count - 1);
  }
  out.Put(style.exponentLetter);
  PutExponent(out, placesBeforePoint - 1);
  return String(out.text, static_cast<std::size_t>(out.length));
}

}  // namespace torvanix
