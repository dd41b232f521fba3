// The PC glyph table: one code point per code, ASCII kept, one column each, and the way back.
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace torvanix {
namespace {

TEST(Cp437Test, EveryCodeHasItsOwnCodePointAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 0; code < 256; ++code) {
    const char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(glyph).second) << "code " << code << " shares its glyph";
    EXPECT_EQ(Cp437FromUnicode(glyph), code);
    if (code >= 32 && code <= 126) {
      EXPECT_EQ(static_cast<int>(glyph), code);
    } else {
      // Never a control character of its own, so drawing a cell never sends one.
      EXPECT_TRUE(glyph >= 0xA0) << "code " << code;
    }
  }
}

TEST(Cp437Test, KnownGlyphsAndCodePointsOutsideTheSet) {
  EXPECT_EQ(Cp437ToUnicode(1), U'\u263A');     // smiling face
  EXPECT_EQ(Cp437ToUnicode(127), U'\u2302');   // house
  EXPECT_EQ(Cp437ToUnicode(0xB0), U'\u2591');  // light shade
  EXPECT_EQ(Cp437ToUnicode(0xE3), U'\u03C0');  // pi
  EXPECT_EQ(Cp437ToUnicode(255), U'\u00A0');
  EXPECT_EQ(Cp437FromUnicode(0x20AC), -1);  // euro sign
  EXPECT_EQ(Cp437FromUnicode(0xC0), -1);    // A with grave
  EXPECT_EQ(Cp437FromUnicode(0x1F600), -1);
}

TEST(Cp437Test, EveryGlyphIsOneColumnWide) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int code = 0; code < 256; ++code) {
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(wcwidth(glyph), 1) << "code " << code;
  }
  std::setlocale(LC_CTYPE, "C");
}

}  // namespace
}  // namespace torvanix
