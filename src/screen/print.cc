#include "screen/print.h"

#include "numtext/number_text.h"

namespace torvanix {

namespace {

constexpr int kZoneWidth = 14;
constexpr int kLongestFittingItem = 255;

// Starts a new row when an item of length columns cannot finish on this one.
void ApplyFitRule(Screen& screen, int length) {
  const int usedColumns = screen.state.column - 1;
  if (usedColumns == 0) return;
  if (length > kLongestFittingItem || length > screen.state.width - usedColumns) {
    screen.NewLine();
  }
}

void WriteBytes(Screen& screen, const String& text) {
  for (char byte : text) screen.PutChar(static_cast<unsigned char>(byte));
}

// Moves to the next zone, or to a new row when that zone has no room left on this one.
void AdvanceZone(Screen& screen) {
  const int usedColumns = screen.state.column - 1;
  const int blanks = kZoneWidth - usedColumns % kZoneWidth;
  const int rowBefore = screen.state.row;
  const int columnBefore = screen.state.column;
  ApplyFitRule(screen, blanks + kZoneWidth);
  if (screen.state.row != rowBefore || screen.state.column != columnBefore) return;
  for (int i = 0; i < blanks; ++i) screen.PutChar(' ');
}

void PerformSep(Screen& screen, PrintSep sep) {
  switch (sep) {
    case PrintSep::Join:
      return;
    case PrintSep::Zone:
      AdvanceZone(screen);
      return;
    case PrintSep::EndLine:
      screen.NewLine();
      return;
  }
}

void PrintNumberText(Screen& screen, const String& text, PrintSep sep) {
  ApplyFitRule(screen, static_cast<int>(text.size()) + 1);
  WriteBytes(screen, text);
  screen.PutChar(' ');
  PerformSep(screen, sep);
}

}  // namespace

// Empty on purpose: every print statement of the screens begins here, and none needs setting up.
void BeginPrint(Screen& /*screen*/) {}

void PrintString(Screen& screen, const String& text, PrintSep sep) {
  ApplyFitRule(screen, static_cast<int>(text.size()));
  WriteBytes(screen, text);
  PerformSep(screen, sep);
}

void PrintInteger(Screen& screen, Integer value, PrintSep sep) {
  PrintNumberText(screen, NumberText(value), sep);
}

void PrintSingle(Screen& screen, Single value, PrintSep sep) {
  PrintNumberText(screen, NumberText(value), sep);
}

void PrintDouble(Screen& screen, Double value, PrintSep sep) {
  PrintNumberText(screen, NumberText(value), sep);
}

void PrintTab(Screen& screen, int n) {
  int target = n < 1 ? 0 : n - 1;
  target %= screen.state.width;
  if (target < screen.state.column - 1) screen.NewLine();
  while (screen.state.column - 1 < target) screen.PutChar(' ');
}

}  // namespace torvanix
