// Random bit patterns of both types: every text obeys the layout rules and stands for a value
// close to the exact one, measured in units of the last shown digit. The decimal rounding costs up
// to half a unit and the scaled integer's own rounding a twentieth; the 56-bit powers of ten cost a
// Double up to 0.14 more, because its scaled integer has barely one digit beyond the shown ones,
// while a Single's 32-bit pieces cost it about 0.02. So a Single stays within 0.6 units and a
// Double within 0.7: a lost carry, a wrong table entry or a rounding step done as a truncation
// shows here even where a fixed table of cases has no example.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "numtext/number_text.h"

namespace torvanix {
namespace {

// How a type lays out its text.
struct Layout {
  int shownDigits;
  char letter;
  std::size_t longest;
  double allowedUnits;  // how far the shown value may be from the exact one
};

// The decimal form read back from a text: digits × 10^exponent.
struct ReadBack {
  bool negative = false;
  std::string digits;  // no leading or trailing zeros
  int exponent = 0;    // of the last digit
};

bool AllDigits(const std::string& s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Reads "D" or "D.DDD" with no trailing zero after the point, and at least one digit.
bool ReadMantissa(const std::string& s, ReadBack& out) {
  if (s.size() < 1 || s[0] < '1' || s[0] > '9') return false;
  if (s.size() == 1) {
    out.digits = s;
    return true;
  }
  const std::string fraction = s.substr(2);
  if (s[1] != '.' || fraction.empty() || !AllDigits(fraction) || fraction.back() == '0') {
    return false;
  }
  out.digits = s.substr(0, 1) + fraction;
  return true;
}

// Reads the text after the sign position; returns an empty string or why the text is bad.
std::string ReadBody(const std::string& body, const Layout& layout, ReadBack& out) {
  const std::size_t letterAt = body.find(layout.letter);
  const int n = layout.shownDigits;
  if (letterAt != std::string::npos) {
    if (!ReadMantissa(body.substr(0, letterAt), out)) return "bad mantissa";
    const std::string power = body.substr(letterAt + 1);
    const std::string magnitude = power.substr(power.empty() ? 0 : 1);
    if (power.empty() || (power[0] != '+' && power[0] != '-')) return "no exponent sign";
    if (!AllDigits(magnitude) || magnitude.size() < 2 || magnitude.size() > 3) {
      return "exponent not two or three digits";
    }
    if (magnitude.size() == 3 && magnitude[0] == '0') return "needless exponent digit";
    const int e = std::stoi(magnitude) * (power[0] == '-' ? -1 : 1);
    const int m = static_cast<int>(out.digits.size());
    out.exponent = e - (m - 1);
    if (out.exponent >= -n && e + 1 <= n) return "exponent notation for a fixed value";
    return m > n ? "too many digits" : "";
  }
  const std::size_t pointAt = body.find('.');
  const std::string whole = body.substr(0, pointAt);
  const std::string fraction = pointAt == std::string::npos ? "" : body.substr(pointAt + 1);
  if (!AllDigits(whole) || !AllDigits(fraction)) return "stray character";
  if (!whole.empty() && whole[0] == '0') return "leading zero";
  if (pointAt != std::string::npos && (fraction.empty() || fraction.back() == '0')) {
    return "point without a fraction or trailing zero";
  }
  if (whole.empty() && fraction.empty()) return "no digits";
  if (static_cast<int>(whole.size()) > n || static_cast<int>(fraction.size()) > n) {
    return "too many places";
  }
  std::string digits = whole + fraction;
  int exponent = -static_cast<int>(fraction.size());
  while (digits.back() == '0') {
    digits.pop_back();
    ++exponent;
  }
  digits.erase(0, digits.find_first_not_of('0'));
  if (static_cast<int>(digits.size()) > n) return "too many digits";
  out.digits = digits;
  out.exponent = exponent;
  return "";
}

// Returns an empty string for a well-formed text, or why it is not.
std::string ReadText(const std::string& text, const Layout& layout, ReadBack& out) {
  if (text.size() < 2 || text.size() > layout.longest) return "bad length";
  if (text[0] != ' ' && text[0] != '-') return "bad sign position";
  out.negative = text[0] == '-';
  return ReadBody(text.substr(1), layout, out);
}

// Exact rationals and a cache of powers of ten.
class ExactCheck {
 public:
  ExactCheck() {
    mpq_inits(exact_, shown_, difference_, nullptr);
    mpz_init(digits_);
    powers_.resize(2 * kReach + 1);
    for (int k = -kReach; k <= kReach; ++k) {
      mpq_t& power = powers_[static_cast<std::size_t>(k + kReach)].value;
      mpq_init(power);
      mpz_ui_pow_ui(mpq_numref(power), 10, static_cast<unsigned long>(k < 0 ? -k : k));
      if (k < 0) mpq_inv(power, power);
    }
  }
  ~ExactCheck() {
    for (auto& power : powers_) mpq_clear(power.value);
    mpq_clears(exact_, shown_, difference_, nullptr);
    mpz_clear(digits_);
  }
  ExactCheck(const ExactCheck&) = delete;
  ExactCheck& operator=(const ExactCheck&) = delete;

  // Returns how many units of the last of `shownDigits` digits the text is off the magnitude
  // significand × 2^binaryExponent; the shown digits drop to 15 from 10^-100 down when
  // fewerWhenTiny is set.
  double UnitsOff(std::uint64_t significand, int binaryExponent, const ReadBack& text,
                  int shownDigits, bool fewerWhenTiny) {
    // Imported whole: GMP's unsigned long is only 32 bits on a 32-bit target.
    mpz_import(mpq_numref(exact_), 1, -1, sizeof significand, 0, 0, &significand);
    mpz_set_ui(mpq_denref(exact_), 1);
    if (binaryExponent >= 0) {
      mpq_mul_2exp(exact_, exact_, static_cast<mp_bitcnt_t>(binaryExponent));
    } else {
      mpq_div_2exp(exact_, exact_, static_cast<mp_bitcnt_t>(-binaryExponent));
    }
    mpz_set_str(digits_, text.digits.c_str(), 10);
    mpq_set_z(shown_, digits_);
    mpq_mul(shown_, shown_, Power(text.exponent));
    // The decade of the exact value: 10^decade <= exact < 10^(decade + 1).
    int decade = text.exponent + static_cast<int>(text.digits.size()) - 1;
    while (mpq_cmp(Power(decade), exact_) > 0) --decade;
    while (mpq_cmp(Power(decade + 1), exact_) <= 0) ++decade;
    if (fewerWhenTiny && decade <= -100) --shownDigits;
    mpq_sub(difference_, shown_, exact_);
    mpq_abs(difference_, difference_);
    mpq_div(difference_, difference_, Power(decade - shownDigits + 1));
    return mpq_get_d(difference_);
  }

 private:
  static constexpr int kReach = 400;
  struct Power10 {
    mpq_t value;
  };
  mpq_srcptr Power(int k) { return powers_[static_cast<std::size_t>(k + kReach)].value; }

  mpq_t exact_, shown_, difference_;
  mpz_t digits_;
  std::vector<Power10> powers_;
};

constexpr int kPatterns = 200000;
constexpr int kReportedFaults = 10;

// Collects faults, reporting only the first few.
struct Faults {
  int count = 0;
  double worstUnits = 0;
  void Report(const char* what, std::uint64_t bits, const std::string& text) {
    if (++count <= kReportedFaults) {
      ADD_FAILURE() << what << ": bits 0x" << std::hex << bits << " gave '" << text << "'";
    }
  }
};

TEST(NumberTextRandomTest, SingleTextsAreWellFormedAndClose) {
  const Layout layout = {7, 'E', 13, 0.6};
  std::mt19937 random(20240601);
  ExactCheck exact;
  Faults faults;
  for (int i = 0; i < kPatterns; ++i) {
    const std::uint32_t bits = random();
    const String text = NumberText(SingleFromBits(bits));
    const int biasedExp = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint32_t fraction = bits & 0x7FFFFF;
    const char* sign = (bits >> 31) != 0 ? "-" : " ";
    if (biasedExp == 0 && fraction == 0) {
      if (text != " 0") faults.Report("zero", bits, text);
      continue;
    }
    if (biasedExp >= 254) {
      if (text != sign + std::string("1.701412E+38")) faults.Report("out of range", bits, text);
      continue;
    }
    ReadBack read;
    const std::string why = ReadText(text, layout, read);
    if (!why.empty() || read.negative != ((bits >> 31) != 0)) {
      faults.Report(why.empty() ? "wrong sign" : why.c_str(), bits, text);
      continue;
    }
    const std::uint32_t significand = biasedExp == 0 ? fraction : fraction | 0x800000;
    const int binaryExponent = (biasedExp == 0 ? 1 : biasedExp) - 150;
    const double units = exact.UnitsOff(significand, binaryExponent, read, 7, false);
    if (units > faults.worstUnits) faults.worstUnits = units;
    if (units > layout.allowedUnits) faults.Report("too far off", bits, text);
  }
  EXPECT_EQ(faults.count, 0);
  RecordProperty("worstUnits", std::to_string(faults.worstUnits));
}

TEST(NumberTextRandomTest, DoubleTextsAreWellFormedAndClose) {
  const Layout layout = {16, 'D', kNumberTextWidth, 0.7};
  std::mt19937_64 random(20240602);
  ExactCheck exact;
  Faults faults;
  for (int i = 0; i < kPatterns; ++i) {
    std::uint64_t bits = random();
    // Every other pattern gets an exponent from the directly scaled range, 2^-128 to 2^127.
    if (i % 2 == 1) bits = (bits & 0x800FFFFFFFFFFFFF) | ((895 + bits % 255) << 52);
    const String text = NumberText(DoubleFromBits(bits));
    const int biasedExp = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & 0xFFFFFFFFFFFFF;
    const char* sign = (bits >> 63) != 0 ? "-" : " ";
    if ((biasedExp == 0 && fraction == 0) || biasedExp == 1023 - 129) {
      if (text != " 0") faults.Report("zero", bits, text);
      continue;
    }
    if (biasedExp >= 1150) {
      if (text != sign + std::string("1.701411834604692D+38")) {
        faults.Report("out of range", bits, text);
      }
      continue;
    }
    ReadBack read;
    const std::string why = ReadText(text, layout, read);
    if (!why.empty() || read.negative != ((bits >> 63) != 0)) {
      faults.Report(why.empty() ? "wrong sign" : why.c_str(), bits, text);
      continue;
    }
    const std::uint64_t significand = biasedExp == 0 ? fraction : fraction | 0x10000000000000;
    const int binaryExponent = (biasedExp == 0 ? 1 : biasedExp) - 1075;
    const double units = exact.UnitsOff(significand, binaryExponent, read, 16, true);
    if (units > faults.worstUnits) faults.worstUnits = units;
    if (units > layout.allowedUnits) faults.Report("too far off", bits, text);
  }
  EXPECT_EQ(faults.count, 0);
  RecordProperty("worstUnits", std::to_string(faults.worstUnits));
}

}  // namespace
}  // namespace torvanix
