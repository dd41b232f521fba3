// Whole-screen text for golden comparisons: a cursor line, then 25 numbered rows.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <string>

#include "screen/screen.h"

namespace torvanix::testing {

// Returns "cursor R,C hidden|visible" and one "NN|row text|" line per row, of a Screen or of
// what a terminal was shown.
template <class Shown>
std::string ScreenText(const Shown& screen) {
  std::string text = "cursor " + std::to_string(screen.state.row) + "," +
                     std::to_string(screen.state.column) +
                     (screen.state.cursorVisible ? " visible\n" : " hidden\n");
  for (int row = 1; row <= kScreenRows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d|", row);
    text += number + screen.RowText(row) + "|\n";
  }
  return text;
}

// Builds the expected text of a screen from its cursor and the rows that are not blank.
// Each row entry is "NN:text"; the text is padded with blanks to the width.
inline std::string ExpectedScreen(int width, int cursorRow, int cursorColumn, bool visible,
                                  std::initializer_list<std::string> rows) {
  std::string lines[kScreenRows];
  for (auto& line : lines) line.assign(static_cast<std::size_t>(width), ' ');
  for (const auto& entry : rows) {
    const int row = std::stoi(entry.substr(0, 2));
    std::string body = entry.substr(3);
    body.resize(static_cast<std::size_t>(width), ' ');
    lines[row - 1] = body;
  }
  std::string text = "cursor " + std::to_string(cursorRow) + "," + std::to_string(cursorColumn) +
                     (visible ? " visible\n" : " hidden\n");
  for (int row = 1; row <= kScreenRows; ++row) {
    char number[8];
    std::snprintf(number, sizeof number, "%02d|", row);
    text += number + lines[row - 1] + "|\n";
  }
  return text;
}

}  // namespace torvanix::testing
