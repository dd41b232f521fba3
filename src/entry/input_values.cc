#include "entry/input_values.h"

#include <vector>

#include "base/exact_conversions.h"
#include "entry/line_editor.h"

namespace torvanix {

namespace {

constexpr char kRedoText[] = "?Redo from start";
constexpr char kOverflowText[] = "Overflow";

enum class LineVerdict { Accepted, Rejected, Overflow };

void WriteText(Screen& screen, const String& text) {
  for (char c : text) screen.PutChar(static_cast<unsigned char>(c));
}

// Converts the fields of line, one per target, into pending (each in its target's type).
// After every field only blanks may stand before a comma, or before the end of the line
// for the last one.
LineVerdict ParseFields(const String& line, std::span<const InputTarget> targets,
                        const FloatUnit& unit, std::vector<Double>& pending) {
  std::size_t position = 0;
  for (std::size_t field = 0; field < targets.size(); ++field) {
    const ParsedNumber number = ParseNumber(line, position, targets[field].type(), unit);
    if (number.status == ParseStatus::Overflow) return LineVerdict::Overflow;
    pending.push_back(number.value);
    position = number.next;
    while (position < line.size() && IsBlank(line[position])) ++position;
    const bool isLast = field + 1 == targets.size();
    if (isLast) return position == line.size() ? LineVerdict::Accepted : LineVerdict::Rejected;
    if (position == line.size() || line[position] != ',') return LineVerdict::Rejected;
    ++position;
  }
  return LineVerdict::Accepted;
}

void Assign(const InputTarget& target, Double value) {
  if (target.single != nullptr) {
    *target.single = NarrowedSingle(value);  // exact: value is already a Single
  } else {
    *target.double_ = value;
  }
}

}  // namespace

void InputValues(Console& console, const String& prompt, std::span<const InputTarget> targets) {
  Screen& screen = console.screen;
  for (;;) {
    // Step 1: the prompt where the cursor stands, then "? ".
    WriteText(screen, prompt);
    WriteText(screen, "? ");
    // Step 2: the line, and a new row below the one Enter was pressed on.
    const String line = EditLine(console);
    screen.NewLine();
    // Step 3: the fields; step 4: assignment only once the whole line is accepted.
    std::vector<Double> pending;
    const LineVerdict verdict = ParseFields(line, targets, console.fpu, pending);
    if (verdict == LineVerdict::Accepted) {
      for (std::size_t i = 0; i < targets.size(); ++i) Assign(targets[i], pending[i]);
      return;
    }
    // Steps 5 and 6: the messages, then the whole prompt again with a fresh entry.
    if (verdict == LineVerdict::Overflow) {
      WriteText(screen, kOverflowText);
      screen.NewLine();
    }
    WriteText(screen, kRedoText);
    screen.NewLine();
  }
}

}  // namespace torvanix
