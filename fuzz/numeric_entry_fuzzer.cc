// Arbitrary typed lines into numeric entry, for each operand list the benchmarks read: every
// line is accepted, or answered with "?Redo from start" (after "Overflow" for a constant wider
// than 16 bits) and asked for again; a line asked for again changes no variable, and an
// accepted line stores exactly what a second reading of each of its fields gives.
//
// The input is used twice. As it stands, every byte included (Tab and line feed are blanks to
// the parser, though the editor never leaves them in a line), it goes straight to the field
// reading. Then the bytes that the editor enters as characters, at most 255 of them, are typed
// key by key, with Enter, into InputValues on the fake terminal.
#include <array>
#include <cstring>
#include <vector>

#include "entry/input_values.h"
#include "entry/line_editor.h"
#include "fpu/float_unit.h"
#include "fuzz/fuzz_target.h"
#include "support/fake_terminal.h"

namespace torvanix::fuzzing {
namespace {

using testing::FakeClock;
using testing::FakeTerminal;
using testing::ScriptExhausted;

enum class Verdict { Accepted, Redo, Overflow };

// The operand lists of the benchmarks: (SingleA, SingleB), (SingleA), (DoubleA, DoubleB),
// (DoubleA).
struct OperandList {
  Precision type;
  std::size_t count;
};
constexpr OperandList kOperandLists[] = {
    {Precision::Single, 2}, {Precision::Single, 1}, {Precision::Double, 2}, {Precision::Double, 1}};

// Codes the line editor acts on instead of entering them.
constexpr unsigned char kEditingCodes[] = {2,  3,  5,  6,  8,  9,  10, 11, 12,
                                           13, 14, 18, 27, 28, 29, 30, 31, 127};

constexpr char kPrompt[] = "A,B";
constexpr int kEntryColumn = 6;  // after "A,B? "
constexpr int kWidth = 80;

// Patterns that no typed number gives: a rejected line must leave them in place.
constexpr std::uint32_t kSingleSentinel = 0x7FC5A5A5;          // a quiet NaN
constexpr std::uint64_t kDoubleSentinel = 0x7FF8A5A5A5A5A5A5;  // a quiet NaN

struct LineReading {
  Verdict verdict = Verdict::Redo;
  std::array<Double, 2> values{};
};

// Reads one comma-free field as a whole number of type; false when something follows it.
bool ReadField(const String& field, Precision type, ParsedNumber& number) {
  number = ParseNumber(field, 0, type, FloatUnitOf(kDefaultUnit));
  Require(number.next <= field.size(), "a number ends inside its text");
  if (number.status == ParseStatus::Overflow) return true;
  if (type == Precision::Single) {
    const auto narrowed = static_cast<Double>(static_cast<Single>(number.value));
    Require(DoubleBits(narrowed) == DoubleBits(number.value), "a Single field holds a Single");
  }
  std::size_t rest = number.next;
  while (rest < field.size() && IsBlank(field[rest])) ++rest;
  return rest == field.size();
}

// Reads a line as its comma-separated fields, one whole number per operand, in order; the first
// field that is an overflowing constant or more than a number decides, then the field count.
LineReading ReadLine(const String& line, const OperandList& list) {
  std::vector<String> fields(1);
  for (char c : line) {
    if (c == ',') {
      fields.emplace_back();
    } else {
      fields.back().push_back(c);
    }
  }
  LineReading reading;
  for (std::size_t i = 0; i < list.count; ++i) {
    if (i == fields.size()) return reading;  // too few fields
    ParsedNumber number;
    if (!ReadField(fields[i], list.type, number)) return reading;
    if (number.status == ParseStatus::Overflow) {
      reading.verdict = Verdict::Overflow;
      return reading;
    }
    reading.values[i] = number.value;
  }
  reading.verdict = fields.size() == list.count ? Verdict::Accepted : Verdict::Redo;
  return reading;
}

// Returns the bytes that the line editor enters as characters, as many as an entry holds.
String TypableLine(const std::uint8_t* data, std::size_t size) {
  String line;
  for (std::size_t i = 0; i < size && line.size() < kMaxEntryLength; ++i) {
    if (std::memchr(kEditingCodes, data[i], sizeof kEditingCodes) == nullptr) {
      line.push_back(static_cast<char>(data[i]));
    }
  }
  return line;
}

// Returns a row of the screen as it should read: text padded with blanks to the width.
String RowOf(const char* text) {
  String row(text);
  row.resize(kWidth, ' ');
  return row;
}

// Checks the rows below the entry and where the next prompt waits after a rejected line.
void CheckRedoScreen(const Screen& screen, std::size_t lineLength, Verdict verdict) {
  const int enterRow = 1 + (kEntryColumn - 1 + static_cast<int>(lineLength)) / kWidth;
  int row = enterRow + 1;
  if (verdict == Verdict::Overflow) {
    Require(screen.RowText(row++) == RowOf("Overflow"), "an overflow shows Overflow");
  }
  Require(screen.RowText(row++) == RowOf("?Redo from start"), "a rejected line shows ?Redo");
  Require(screen.RowText(row) == RowOf("A,B? "), "the prompt comes again below ?Redo");
  Require(screen.state.row == row && screen.state.column == kEntryColumn,
          "the new entry starts after the prompt");
}

// Types line and Enter into InputValues for list and checks the outcome against reading.
void CheckTypedLine(const String& line, const OperandList& list, const LineReading& expected) {
  FakeTerminal terminal;
  FakeClock clock;
  Console console(terminal, clock, FloatUnitOf(kDefaultUnit), kWidth);
  std::array<Single, 2> singles;
  std::array<Double, 2> doubles;
  singles.fill(SingleFromBits(kSingleSentinel));
  doubles.fill(DoubleFromBits(kDoubleSentinel));
  std::vector<InputTarget> targets;
  for (std::size_t i = 0; i < list.count; ++i) {
    if (list.type == Precision::Single) {
      targets.emplace_back(singles[i]);
    } else {
      targets.emplace_back(doubles[i]);
    }
  }
  terminal.QueueText(line);
  terminal.QueueKey("\r");
  bool accepted = true;
  try {
    InputValues(console, kPrompt, targets);
  } catch (const ScriptExhausted&) {
    accepted = false;  // asked for another line
  }
  Require(terminal.scriptDone(), "the whole line is read");
  Require(accepted == (expected.verdict == Verdict::Accepted), "accepted exactly when it reads");
  for (std::size_t i = 0; i < list.count; ++i) {
    const bool isSingle = list.type == Precision::Single;
    const std::uint64_t stored = isSingle ? SingleBits(singles[i]) : DoubleBits(doubles[i]);
    std::uint64_t wanted = isSingle ? kSingleSentinel : kDoubleSentinel;
    if (accepted) {
      wanted = isSingle ? SingleBits(static_cast<Single>(expected.values[i]))
                        : DoubleBits(expected.values[i]);
    }
    Require(stored == wanted, "accepted fields store their reading, rejected lines nothing");
  }
  if (!accepted) CheckRedoScreen(console.screen, line.size(), expected.verdict);
}

}  // namespace
}  // namespace torvanix::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvanix::fuzzing;
  const torvanix::String raw(reinterpret_cast<const char*>(data), size);
  const torvanix::String typed = TypableLine(data, size);
  for (const OperandList& list : kOperandLists) {
    const LineReading first = ReadLine(raw, list);
    const LineReading second = ReadLine(raw, list);
    Require(first.verdict == second.verdict &&
                torvanix::DoubleBits(first.values[0]) == torvanix::DoubleBits(second.values[0]) &&
                torvanix::DoubleBits(first.values[1]) == torvanix::DoubleBits(second.values[1]),
            "reading a line twice gives the same");
    CheckTypedLine(typed, list, ReadLine(typed, list));
  }
  return 0;
}
