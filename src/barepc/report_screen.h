// The bare PC's screen at the end of a run: the failing groups and the summary, which stay
// there, and for a person who chose the check at the boot prompt, the whole report to page
// through before a key switches the machine off.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "probes/probe_report.h"

namespace torvanix::bare {

inline constexpr std::size_t kScreenWidth = 80;
inline constexpr std::size_t kScreenHeight = 25;

// Returns the screen that ends a run: a heading, the groups whose probes failed and those the
// processor lacks, each list folded to the screen's width (and cut with "and N more" where it
// would not fit), the last summary line, the exit line, and the pager's keys where asked.
std::vector<std::string> SummaryScreen(const std::vector<ProbeTally>& tallies,
                                       std::string_view total, std::string_view exitLine,
                                       bool paging);

// Returns text's lines, as views into it: a report that fills much of a small machine's
// memory is paged without a copy.
std::vector<std::string_view> LinesOf(std::string_view text);

// The pager's state: which line of the report stands at the top, and which column at the
// left (the probe lines are wider than the screen).
class ReportPager {
 public:
  // lines: views into a text that outlives the pager.
  explicit ReportPager(std::vector<std::string_view> lines);
  // Returns the screen: kScreenHeight - 1 lines from the top line on, each from the left
  // column on, then the line of keys.
  std::vector<std::string> Screen() const;
  // Moves by the key's BIOS scan code (PgUp, PgDn, Home, End, the four arrows); returns false
  // for any other key, which ends the paging.
  bool Press(std::uint8_t scanCode);
  std::size_t Top() const { return top_; }
  std::size_t Left() const { return left_; }

 private:
  std::size_t LastTop() const;

  std::vector<std::string_view> lines_;
  std::size_t widest_ = 0;
  std::size_t top_ = 0;
  std::size_t left_ = 0;
};

}  // namespace torvanix::bare
