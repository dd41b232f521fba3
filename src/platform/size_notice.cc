/*
 * Checks the terminal's size first and scans the bottom row's cells only when that row would be
 * cut off; the notice is three sentences, each wrapped separately, then trimmed to the terminal's
 * height.
 */
#include "platform/size_notice.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace torvanix {
namespace {

String SizeText(int width, int height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Appends words to rows, each row at most columns wide; a word wider than a row is cut.
void WrapWords(std::initializer_list<String> words, std::size_t columns,
               std::vector<String>& rows) {
  String row;
  for (String word : words) {
    if (!row.empty() && row.size() + 1 + word.size() > columns) {
      rows.push_back(row);
      row.clear();
    }
    if (!row.empty()) row += ' ';
    // The test above has flushed any row the word could not join, so cutting starts on an empty
    // row: at 5 columns "80 x 25" gives "80 x " and leaves "25".
    while (row.size() + word.size() > columns) {
      const std::size_t room = columns - row.size();
      rows.push_back(row + word.substr(0, room));
      row.clear();
      word.erase(0, room);
    }
    row += word;
  }
  if (!row.empty()) rows.push_back(row);
}

}  // namespace

bool ScreenFits(const Screen& screen, int rows, int columns) {
  const int width = screen.state.width;
  if (columns < width || rows < kTextAreaRows) return false;
  if (rows >= kScreenRows) return true;
  if (screen.state.row == kScreenRows) return false;
  for (int column = 1; column <= width; ++column) {
    if (screen.Cell(kScreenRows, column) != ScreenCell{}) return false;
  }
  return true;
}

std::vector<String> SizeNoticeRows(int neededWidth, int rows, int columns) {
  // At least 1, because with 0 columns the cutting loop in WrapWords would remove nothing and
  // never end.
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::vector<String> notice;
  WrapWords({"torvanix", "needs", SizeText(neededWidth, kScreenRows)}, width, notice);
  WrapWords({"this", "terminal", "is", SizeText(columns, rows)}, width, notice);
  WrapWords({"resize", "it,", "or", "press", "Ctrl-C", "to", "quit"}, width, notice);
  // Each sentence yields at least one row, so the upper bound cannot fall below 1.
  notice.resize(static_cast<std::size_t>(std::clamp(rows, 1, static_cast<int>(notice.size()))));
  return notice;
}

}  // namespace torvanix
