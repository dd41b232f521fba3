// Line input: the fields of a typed line against the targets, and the redo cycle.
#include "entry/input_values.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "support/console_fixture.h"
#include "support/screen_text.h"

namespace torvanix {
namespace {

using testing::ConsoleFixture;
using testing::ExpectedScreen;
using testing::ScreenText;
using testing::ScriptExhausted;

enum class Outcome { Accepted, Redo, Overflow };

// Sentinels that no accepted line in the table produces.
constexpr std::uint32_t kUntouchedSingle = 0x7FC01234;
constexpr std::uint64_t kUntouchedDouble = 0x7FF8000000001234;

struct Case {
  std::string line;
  std::string targets;  // one letter per target: 'S' for a Single, 'D' for a Double
  Outcome outcome;
  std::uint64_t first = 0;  // the patterns assigned, when accepted
  std::uint64_t second = 0;
};

struct LineRun {
  bool returned = false;
  std::uint64_t bits[2] = {0, 0};
  std::string screen;
};

// Types the line and Enter; a rejected line makes InputValues ask again, which runs the
// script out.
LineRun RunLine(const Case& c) {
  ConsoleFixture fixture;
  Single singles[2] = {SingleFromBits(kUntouchedSingle), SingleFromBits(kUntouchedSingle)};
  Double doubles[2] = {DoubleFromBits(kUntouchedDouble), DoubleFromBits(kUntouchedDouble)};
  std::vector<InputTarget> targets;
  for (std::size_t i = 0; i < c.targets.size(); ++i) {
    if (c.targets[i] == 'S') {
      targets.emplace_back(singles[i]);
    } else {
      targets.emplace_back(doubles[i]);
    }
  }
  fixture.terminal.QueueText(c.line + "\r");
  LineRun run;
  try {
    InputValues(fixture.console, "", targets);
    run.returned = true;
  } catch (const ScriptExhausted&) {
  }
  for (std::size_t i = 0; i < c.targets.size(); ++i) {
    run.bits[i] = c.targets[i] == 'S' ? SingleBits(singles[i]) : DoubleBits(doubles[i]);
  }
  run.screen = fixture.Text();
  return run;
}

TEST(InputValuesTest, FieldsAgainstTargets) {
  constexpr auto A = Outcome::Accepted;
  constexpr auto R = Outcome::Redo;
  constexpr auto O = Outcome::Overflow;
  const Case cases[] = {
      // Two targets: one field each, the first to the first.
      {"1.5,2.5", "SS", A, 0x3FC00000, 0x40200000},
      {" 1.5 , 2.5 ", "SS", A, 0x3FC00000, 0x40200000},
      {"2.5", "SS", R},
      {"", "SS", R},
      {"1,2,3", "SS", R},
      {"1,2,", "SS", R},
      {",", "SS", A, 0, 0},
      {"5,", "SS", A, 0x40A00000, 0},
      {",5", "SS", A, 0, 0x40A00000},
      {"20,000", "SS", A, 0x41A00000, 0},
      {"1 2", "SS", R},
      {"1.5,2.5", "DD", A, 0x3FF8000000000000, 0x4004000000000000},
      {"1E400,-1E400", "DD", A, 0x7FF0000000000000, 0xFFF0000000000000},
      {"16777217,16777217", "SD", A, 0x4B800000, 0x4170000010000000},
      // One target.
      {"", "S", A, 0},
      {"   ", "D", A, 0},
      {"20,000", "S", R},
      {"1 2", "S", A, 0x41400000},
      {"abc", "S", R},
      {"-", "S", A, 0},
      {"5%", "D", A, 0x4014000000000000},
      {"1.5E3#", "D", R},
      {"1.5#E3", "D", R},
      {"1..5", "D", R},
      {"&HFFFF", "S", A, 0xBF800000},
      {"&O777", "D", A, 0x407FF00000000000},
      {"-&H1", "D", R},
      {"1E39", "S", A, 0x7F800000},
      {"1E-50", "S", A, 0},
      {"\x01", "D", R},  // the code that Ctrl-PgDn enters
      // A constant wider than 16 bits anywhere on the line, unless the line was already
      // rejected before it.
      {"&H10000", "D", O},
      {"1,&H10000", "DD", O},
      {"&H10000,1,2", "DD", O},
      {"1x,&H10000", "DD", R},
  };
  for (const Case& c : cases) {
    const LineRun run = RunLine(c);
    const std::string label = "'" + c.line + "' for " + c.targets;
    const bool overflowShown = run.screen.find("Overflow") != std::string::npos;
    const bool redoShown = run.screen.find("?Redo from start") != std::string::npos;
    EXPECT_EQ(run.returned, c.outcome == A) << label;
    EXPECT_EQ(redoShown, c.outcome != A) << label;
    EXPECT_EQ(overflowShown, c.outcome == O) << label;
    const std::uint64_t expected[2] = {c.first, c.second};
    for (std::size_t i = 0; i < c.targets.size(); ++i) {
      std::uint64_t want = expected[i];
      if (c.outcome != A) want = c.targets[i] == 'S' ? kUntouchedSingle : kUntouchedDouble;
      EXPECT_EQ(run.bits[i], want)
          << label << ", target " << i + 1 << std::hex << ": got 0x" << run.bits[i];
    }
  }
}

// A prompt on row 3 answered by a short line, a constant too wide, then (in the second
// run) a good line; the terminal is shown the screen while the third entry waits.
TEST(InputValuesTest, RedoAndOverflowScreensAskForTheWholeLineAgain) {
  ConsoleFixture fixture;
  Single a = 7;
  Single b = 8;
  fixture.console.screen.Locate(3, 1);
  fixture.terminal.QueueText("2.5\r&H10000\r");
  EXPECT_THROW(InputValues(fixture.console, "Enter two numbers", {a, b}), ScriptExhausted);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
  EXPECT_EQ(ScreenText(fixture.terminal.shown()),
            ExpectedScreen(80, 8, 20, true,
                           {"03:Enter two numbers? 2.5", "04:?Redo from start",
                            "05:Enter two numbers? &H10000", "06:Overflow", "07:?Redo from start",
                            "08:Enter two numbers? "}));

  ConsoleFixture second;
  second.console.screen.Locate(3, 1);
  second.terminal.QueueText("2.5\r&H10000\r1.5,2.5\r");
  InputValues(second.console, "Operands", {a, b});
  EXPECT_EQ(a, 1.5f);
  EXPECT_EQ(b, 2.5f);
  EXPECT_EQ(second.Text(),
            ExpectedScreen(80, 9, 1, false,
                           {"03:Operands? 2.5", "04:?Redo from start", "05:Operands? &H10000",
                            "06:Overflow", "07:?Redo from start", "08:Operands? 1.5,2.5"}));
}

// Enter with the cursor inside the line still takes all of it, and the new row starts
// below the row Enter was pressed on, not below the end of the entry.
TEST(InputValuesTest, NewRowFollowsTheRowEnterWasPressedOn) {
  ConsoleFixture fixture;
  Double a = 0;
  fixture.console.screen.Locate(3, 1);
  const std::string line = "1" + std::string(99, '0');
  fixture.terminal.QueueText(line);
  for (int i = 0; i < 90; ++i) fixture.terminal.QueueKey(testing::ScanKey(0x4B));
  fixture.terminal.QueueText("\r");
  InputValues(fixture.console, "x", {a});
  EXPECT_EQ(DoubleBits(a), 0x547D42AEA2879F2Du);  // 1E99 by the scale steps
  EXPECT_EQ(
      fixture.Text(),
      ExpectedScreen(80, 4, 1, false, {"03:x? " + line.substr(0, 77), "04:" + line.substr(77)}));
}

// Any line the editor lets through, of any length, is either taken or asked for again.
TEST(InputValuesTest, ArbitraryLinesEndInValuesOrAnotherPrompt) {
  const std::string alphabet = "0123456789.,+-eEdD&hHoOfF%!# \t";
  std::mt19937 random(5);
  for (int i = 0; i < 300; ++i) {
    std::string line(random() % 256, ' ');
    for (char& c : line) {
      const unsigned pick = random() % 64;
      c = pick < alphabet.size() ? alphabet[pick] : static_cast<char>(32 + random() % 224);
      if (c == 127) c = '1';  // Del is an editing key, not a character
    }
    ConsoleFixture fixture;
    Double a = 0;
    Single b = 0;
    fixture.terminal.QueueText(line + "\r");
    try {
      InputValues(fixture.console, "?", {a, b});
    } catch (const ScriptExhausted&) {
      EXPECT_NE(fixture.Text().find("?Redo from start"), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace torvanix
