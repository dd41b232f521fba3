// Terminal input to PC key texts: sequences of the common terminals, characters, and timing.
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

namespace torvanix {
namespace {

String Scan(unsigned char code) {
  return ScanKeyText(code);
}

struct Case {
  const char* name;
  String input;
  String key;  // the first key decoded with nothing more to come
  int length;  // bytes it takes
};

TEST(KeyDecoderTest, SequencesAndCharactersToKeyTexts) {
  const Case cases[] = {
      {"digit", "5", "5", 1},
      {"Enter", "\r", "\r", 1},
      {"Ctrl-J", "\n", "\n", 1},
      {"Tab", "\t", "\t", 1},
      {"Ctrl-A", "\x01", "\x01", 1},
      {"Ctrl-backslash", "\x1c", "\x1c", 1},
      {"Ctrl-Z", "\x1a", "\x1a", 1},
      {"Backspace as DEL", "\x7f", "\x08", 1},
      {"Ctrl-H", "\x08", "\x08", 1},
      {"Ctrl-Space", String(1, '\0'), Scan(0x03), 1},
      {"lone Esc", "\x1b", "\x1b", 1},
      {"up, normal mode", "\x1b[A", Scan(0x48), 3},
      {"up, application mode", "\x1bOA", Scan(0x48), 3},
      {"down", "\x1b[B", Scan(0x50), 3},
      {"right", "\x1b[C", Scan(0x4D), 3},
      {"left", "\x1b[D", Scan(0x4B), 3},
      {"Home xterm", "\x1b[H", Scan(0x47), 3},
      {"Home tmux", "\x1b[1~", Scan(0x47), 4},
      {"End xterm", "\x1bOF", Scan(0x4F), 3},
      {"End tmux", "\x1b[4~", Scan(0x4F), 4},
      {"PgUp", "\x1b[5~", Scan(0x49), 4},
      {"PgDn", "\x1b[6~", Scan(0x51), 4},
      {"Ins", "\x1b[2~", Scan(0x52), 4},
      {"Del", "\x1b[3~", Scan(0x53), 4},
      {"Ctrl-left", "\x1b[1;5D", Scan(0x73), 6},
      {"Ctrl-right", "\x1b[1;5C", Scan(0x74), 6},
      {"Ctrl-End", "\x1b[1;5F", Scan(0x75), 6},
      {"Ctrl-PgDn", "\x1b[6;5~", Scan(0x76), 6},
      {"Ctrl-Home", "\x1b[1;5H", Scan(0x77), 6},
      {"Ctrl-left rxvt", "\x1bOd", Scan(0x73), 3},
      {"Ctrl-End rxvt", "\x1b[8^", Scan(0x75), 4},
      {"Shift-up is up", "\x1b[1;2A", Scan(0x48), 6},
      {"Alt-Del", "\x1b[3;3~", Scan(0xA3), 6},
      {"F1", "\x1bOP", Scan(0x3B), 3},
      {"F1 Linux console", "\x1b[[A", Scan(0x3B), 4},
      {"F4", "\x1bOS", Scan(0x3E), 3},
      {"F5", "\x1b[15~", Scan(0x3F), 5},
      {"F10", "\x1b[21~", Scan(0x44), 5},
      {"F11", "\x1b[23~", Scan(0x85), 5},
      {"F12", "\x1b[24~", Scan(0x86), 5},
      {"Shift-F1", "\x1b[1;2P", Scan(0x54), 6},
      {"Ctrl-F12", "\x1b[24;5~", Scan(0x8A), 7},
      {"Shift-Tab", "\x1b[Z", Scan(0x0F), 3},
      {"Alt-A",
       "\x1b"
       "a",
       Scan(0x1E), 2},
      {"Alt-Shift-A",
       "\x1b"
       "A",
       Scan(0x1E), 2},
      {"Alt-Z", "\x1bz", Scan(0x2C), 2},
      {"Alt-O, nothing after it", "\x1bO", Scan(0x18), 2},
      {"Esc Esc is two keys", "\x1b\x1b", "\x1b", 1},
      {"Alt-1",
       "\x1b"
       "1",
       Scan(0x78), 2},
      {"Alt-5",
       "\x1b"
       "5",
       Scan(0x7C), 2},
      {"Alt-9",
       "\x1b"
       "9",
       Scan(0x80), 2},
      {"Alt-0",
       "\x1b"
       "0",
       Scan(0x81), 2},
      {"Alt-minus", "\x1b-", Scan(0x82), 2},
      {"Alt-equals", "\x1b=", Scan(0x83), 2},
      {"Esc then a point", "\x1b.", "\x1b", 1},
      {"unknown control sequence is one key", "\x1b[1;9Q", kUnknownKeyText, 6},
      {"unknown tilde key", "\x1b[99~", kUnknownKeyText, 5},
      {"unfinished control sequence", "\x1b[1;", "\x1b", 1},
      {"e acute", "\xc3\xa9", "\x82", 2},
      {"light shade", "\xe2\x96\x91", "\xb0", 3},
      {"no-break space", "\xc2\xa0", "\xff", 2},
      {"euro sign is outside the set", "\xe2\x82\xac", kUnknownKeyText, 3},
      {"smiling face is not Ctrl-A", "\xe2\x98\xba", kUnknownKeyText, 3},
      {"emoji", "\xf0\x9f\x98\x80", kUnknownKeyText, 4},
      {"stray continuation byte",
       "\x80"
       "a",
       kUnknownKeyText, 1},
      {"overlong slash", "\xe0\x80\xaf", kUnknownKeyText, 3},
      {"broken sequence keeps the next byte",
       "\xc3"
       "a",
       kUnknownKeyText, 1},
      {"cut-off sequence", "\xe2\x96", kUnknownKeyText, 2},
  };
  const KeyDecoder decoder(true);
  for (const Case& c : cases) {
    const DecodedKey decoded = decoder.Decode(c.input, false);
    EXPECT_EQ(decoded.status, DecodeStatus::Key) << c.name;
    EXPECT_EQ(decoded.key, c.key) << c.name;
    EXPECT_EQ(decoded.length, c.length) << c.name;
  }
}

TEST(KeyDecoderTest, WaitsForTheRestOnlyWhileItMayCome) {
  const KeyDecoder decoder(true);
  const char* starts[] = {"\x1b",   "\x1b[",   "\x1b[1;5", "\x1bO",
                          "\x1b[[", "\x1b[24", "\x1b[1;9", "\xe2\x96"};
  for (const char* start : starts) {
    EXPECT_EQ(decoder.Decode(start, true).status, DecodeStatus::Incomplete) << start + 1;
    EXPECT_EQ(decoder.Decode(start, false).status, DecodeStatus::Key) << start + 1;
  }
  // A whole key is taken at once even while more may come, and keys behind it wait their turn.
  const DecodedKey up = decoder.Decode("\x1b[A\x1b[B", true);
  EXPECT_EQ(up.key, Scan(0x48));
  EXPECT_EQ(up.length, 3);
  EXPECT_EQ(decoder
                .Decode("\x1b"
                        "b",
                        true)
                .key,
            Scan(0x30));  // Alt-B
  EXPECT_EQ(decoder.Decode("", true).status, DecodeStatus::Empty);
}

TEST(KeyDecoderTest, TerminfoSequencesWinAndEightBitInputOutsideUtf8IsUnknown) {
  KeyDecoder decoder(false);
  // A terminal whose Delete key sends DEL and whose Backspace sends Ctrl-H.
  decoder.AddSequence("\x7f", Scan(0x53));
  decoder.AddSequence("\x1b[7;7~", Scan(0x77));
  EXPECT_EQ(decoder.Decode("\x7f", false).key, Scan(0x53));
  EXPECT_EQ(decoder.Decode("\x08", false).key, "\x08");
  EXPECT_EQ(decoder.Decode("\x1b[7;7~", false).key, Scan(0x77));
  const DecodedKey high = decoder.Decode("\xc3\xa9", false);
  EXPECT_EQ(high.key, kUnknownKeyText);
  EXPECT_EQ(high.length, 1);
}

}  // namespace
}  // namespace torvanix
