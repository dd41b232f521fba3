// Arbitrary key streams into the line editor on the screen model. Before every key the cursor
// is in the text area and the function-key row is as it was; when Enter ends the entry, its
// text (0 to 255 codes, none of them an editing code) is what the screen shows from the start
// position, the rows above it have only moved up with the scrolling, and every cell after it
// is blank. A break ends the program with "*Break*" on a new row.
//
// Input: byte 0 picks the width (bit 0: 40 columns), byte 1 the start row (1 to 24), byte 2 the
// start column (2 to the width, so a prompt cell stands before the entry), byte 3 insert mode
// (bit 0). The rest is keys: each byte is a key with that character code, except that a zero
// byte and the byte after it are a key without one ("\0" and its scan code; "\0\xFE" is a
// moment with no key, "\0\xFF" a break request), and 13 is dropped: Enter comes last.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <span>
#include <type_traits>

#include "entry/line_editor.h"
#include "fpu/float_unit.h"
#include "fuzz/fuzz_target.h"
#include "support/fake_terminal.h"

namespace torvanix::fuzzing {
namespace {

constexpr std::uint8_t kEnterCode = 13;
constexpr std::uint8_t kBellCode = 7;
constexpr std::uint8_t kNoKeyScan = 0xFE;
constexpr std::uint8_t kBreakScan = 0xFF;
constexpr char kBreakText[] = "*Break*";
constexpr std::uint8_t kPromptCode = 'P';

// Codes the line editor acts on; none of them is ever part of an entry.
constexpr std::uint8_t kEditingCodes[] = {2,  3,  5,  6,  8,  9,  10, 11, 12,
                                          13, 14, 18, 27, 28, 29, 30, 31, 127};

// Returns whether the first columns cells of two rows are alike. A row's cells lie side by side
// and are plain bytes, so one comparison covers them (a loop of cell comparisons, each traced
// by the fuzzer, costs more than the editor itself).
bool SameCells(const Screen& now, int nowRow, const Screen& before, int beforeRow, int columns) {
  static_assert(sizeof(ScreenCell) == 1 && std::is_trivially_copyable_v<ScreenCell>);
  if (columns <= 0) return true;
  return std::memcmp(&now.Cell(nowRow, 1), &before.Cell(beforeRow, 1),
                     static_cast<std::size_t>(columns) * sizeof(ScreenCell)) == 0;
}

// Thrown where the process would end.
struct ProgramEnded {};

// Hands the editor the decoded keys and checks the screen each time it asks for one.
class KeyStreamTerminal final : public Terminal {
 public:
  KeyStreamTerminal(std::span<const std::uint8_t> keys, const Screen& before)
      : keys_(keys), before_(before) {}

  // Names the screen model to check; the console that holds it is built after the terminal.
  void Watch(const Screen& screen) { screen_ = &screen; }

  void Show(const Screen& shown) override {
    Require(&shown == screen_, "the terminal is shown the screen model");
    lastShownCursorVisible_ = shown.state.cursorVisible;
  }
  String ReadKey() override {
    CheckBetweenKeys();
    for (;;) {
      if (next_ == keys_.size()) {
        Require(!enterGiven_, "the editor asks for no key after Enter");
        enterGiven_ = true;
        return String(1, static_cast<char>(kEnterCode));
      }
      const std::uint8_t code = keys_[next_++];
      if (code == kEnterCode) continue;
      if (code != 0 || next_ == keys_.size()) return String(1, static_cast<char>(code));
      const std::uint8_t scan = keys_[next_++];
      if (scan == kBreakScan) breakPending_ = true;
      if (scan == kBreakScan || scan == kNoKeyScan) return {};
      return String{'\0', static_cast<char>(scan)};
    }
  }
  void WaitForKey() override {}
  bool TakeBreak() override {
    const bool pending = breakPending_;
    breakPending_ = false;
    return pending;
  }
  void Beep() override {}
  void SignalError() override {}
  [[noreturn]] void Exit(int status) override {
    Require(status == 0, "the program ends with status 0");
    throw ProgramEnded{};
  }

  bool lastShownCursorVisible() const { return lastShownCursorVisible_; }

 private:
  void CheckBetweenKeys() const {
    const ScreenState& state = screen_->state;
    Require(state.row >= 1 && state.row <= kTextAreaRows, "the cursor stays in the text area");
    Require(state.column >= 1 && state.column <= state.width, "the cursor stays on its row");
    Require(state.cursorVisible, "the cursor shows while a key is awaited");
    Require(SameCells(*screen_, kScreenRows, before_, kScreenRows, state.width),
            "the function-key row is left alone");
  }

  std::span<const std::uint8_t> keys_;
  const Screen& before_;
  const Screen* screen_ = nullptr;
  std::size_t next_ = 0;
  bool breakPending_ = false;
  bool enterGiven_ = false;
  bool lastShownCursorVisible_ = false;
};

// Writes count cells of code from column 1 of row.
void FillRow(Screen& screen, int row, int count, std::uint8_t code) {
  screen.Locate(row, 1);
  for (int i = 0; i < count; ++i) screen.PutChar(code);
}

// Gives every row above the entry its own text, the cells before the entry a prompt and the
// function-key row a text of its own (one cell short of the width: a full row would scroll).
void DrawSurroundings(Screen& screen, int startRow, int startColumn) {
  const int width = screen.state.width;
  for (int row = 1; row < startRow; ++row) {
    FillRow(screen, row, width - 1, static_cast<std::uint8_t>('a' + row));
    screen.PutChar('0' + row % 10);  // the last column, so no two rows read alike
  }
  FillRow(screen, startRow, startColumn - 1, kPromptCode);
  FillRow(screen, kScreenRows, width - 1, 'F');
  screen.Locate(startRow, startColumn);
}

// Returns how far the text area scrolled: the most rows by which everything above the entry
// and its prompt has moved up unchanged, or -1 when no such count exists.
int ScrolledRows(const Screen& now, const Screen& before, int startRow, int startColumn) {
  const int width = now.state.width;
  for (int scrolled = startRow - 1; scrolled >= 0; --scrolled) {
    bool unchanged = SameCells(now, startRow - scrolled, before, startRow, startColumn - 1);
    for (int row = 1; unchanged && row < startRow - scrolled; ++row) {
      unchanged = SameCells(now, row, before, row + scrolled, width);
    }
    if (unchanged) return scrolled;
  }
  return -1;
}

// Checks the returned text against the screen, from the start position moved up by the scroll.
void CheckEntryAsShown(const Screen& screen, const Screen& before, const String& text, int startRow,
                       int startColumn) {
  Require(text.size() <= kMaxEntryLength, "an entry holds at most 255 codes");
  for (char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    Require(std::find(std::begin(kEditingCodes), std::end(kEditingCodes), code) ==
                std::end(kEditingCodes),
            "an entry holds no editing code (a Tab is stored as blanks)");
  }
  const int scrolled = ScrolledRows(screen, before, startRow, startColumn);
  Require(scrolled >= 0, "the rows above the entry only move up as the screen scrolls");
  const int width = screen.state.width;
  const int firstOffset = (startRow - scrolled - 1) * width + startColumn - 1;
  const int endOffset = firstOffset + static_cast<int>(text.size());
  Require(endOffset < kTextAreaRows * width, "the entry ends inside the text area");
  const int cursorOffset = (screen.state.row - 1) * width + screen.state.column - 1;
  Require(cursorOffset >= firstOffset && cursorOffset <= endOffset,
          "Enter leaves the cursor within the entry");
  Require(!screen.state.cursorVisible, "the cursor is hidden once the entry ends");
  // A bell has no glyph: its cell keeps what it showed before.
  for (int offset = firstOffset; offset < endOffset; ++offset) {
    const ScreenCell& cell = screen.Cell(offset / width + 1, offset % width + 1);
    const auto code =
        static_cast<std::uint8_t>(text[static_cast<std::size_t>(offset - firstOffset)]);
    Require(code == kBellCode || cell.code == code, "the entry reads as the screen shows it");
  }
  const Screen blank(width);
  for (int offset = endOffset; offset < kTextAreaRows * width; offset += width - offset % width) {
    const int row = offset / width + 1;
    const int column = offset % width + 1;
    Require(std::memcmp(&screen.Cell(row, column), &blank.Cell(row, column),
                        static_cast<std::size_t>(width - column + 1) * sizeof(ScreenCell)) == 0,
            "every cell after the entry is blank");
  }
}

// Checks the screen that a break during the entry leaves: "*Break*" at the start of the row
// below the one the cursor stood on (the rest of that row, possibly more of the entry, stays as
// it was), and the cursor visible in column 1 of a new row.
void CheckBreakScreen(const Screen& screen, bool shownVisible) {
  const int row = screen.state.row;
  Require(row >= 2 && screen.RowText(row - 1).starts_with(kBreakText),
          "a break shows *Break* at the start of a new row");
  Require(screen.state.column == 1 && screen.state.cursorVisible && shownVisible,
          "the program ends on a new row with the cursor shown");
  Require(screen.state.cursorFirstScanLine == kUnderlineFirstScanLine,
          "the cursor ends in its normal shape");
}

}  // namespace
}  // namespace torvanix::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace torvanix;
  using namespace torvanix::fuzzing;
  if (size < 4) return 0;
  const int width = (data[0] & 1) != 0 ? 40 : kMaxScreenWidth;
  const int startRow = 1 + data[1] % kTextAreaRows;
  const int startColumn = 2 + data[2] % (width - 1);
  testing::FakeClock clock;
  Screen before(width);
  DrawSurroundings(before, startRow, startColumn);
  KeyStreamTerminal terminal(std::span<const std::uint8_t>(data + 4, size - 4), before);
  Console console(terminal, clock, FloatUnitOf(kDefaultUnit), width);
  terminal.Watch(console.screen);
  console.screen = before;
  console.insertMode = (data[3] & 1) != 0;
  try {
    const String text = EditLine(console);
    CheckEntryAsShown(console.screen, before, text, startRow, startColumn);
  } catch (const ProgramEnded&) {
    CheckBreakScreen(console.screen, terminal.lastShownCursorVisible());
  }
  return 0;
}
