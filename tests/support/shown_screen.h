// What a terminal was shown, as the tests compare it: the cursor and each row's codes, taken
// from the screen model itself, or read back from what a writer of the screen made of it
// (support/vga_view.h).
#pragma once

#include <array>

#include "screen/screen.h"

namespace torvanix::testing {

struct ShownScreen {
  ScreenState state;
  std::array<String, kScreenRows> rows;

  // Returns the codes of one row, counted from 1, as Screen::RowText does.
  const String& RowText(int row) const { return rows[static_cast<std::size_t>(row - 1)]; }

  static ShownScreen Of(const Screen& screen) {
    ShownScreen shown{screen.state, {}};
    for (int row = 1; row <= kScreenRows; ++row) shown.rows[row - 1] = screen.RowText(row);
    return shown;
  }
};

}  // namespace torvanix::testing
