#include "barepc/report_screen.h"

#include <algorithm>

#include "freestanding/number_digits.h"

namespace torvanix::bare {

namespace {

constexpr std::uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kPageUp = 0x49,
                       kPageDown = 0x51, kHome = 0x47, kEnd = 0x4F;
constexpr std::size_t kPage = kScreenHeight - 1;
constexpr std::size_t kSideStep = kScreenWidth / 2;
// The rows the two lists may take together.
constexpr std::size_t kListRows = kScreenHeight - 8;

// Adds "heading: a, b, c" folded at the screen's width to lines, at most rows rows; where the
// names do not fit, the last row ends with how many more there are.
void AddList(std::string_view heading, const std::vector<std::string>& names, std::size_t rows,
             std::vector<std::string>& lines) {
  if (names.empty() || rows == 0) return;
  std::string line = std::string(heading) + ":";
  std::size_t used = 1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string item = " " + names[i] + (i + 1 < names.size() ? "," : "");
    if (line.size() + item.size() > kScreenWidth) {
      lines.push_back(line);
      line = "   ";
      ++used;
    }
    // The last row keeps room for the count of the names it cannot take.
    const std::string more = " and " + DecimalText(std::uint64_t{names.size() - i}) + " more";
    if (used == rows && i + 1 < names.size() &&
        line.size() + item.size() + more.size() + 1 > kScreenWidth) {
      lines.push_back(line + more);
      return;
    }
    line += item;
  }
  lines.push_back(line);
}

}  // namespace

std::vector<std::string> SummaryScreen(const std::vector<ProbeTally>& tallies,
                                       std::string_view total, std::string_view exitLine,
                                       bool paging) {
  std::vector<std::string> failing, lacking;
  for (const ProbeTally& tally : tallies) {
    if (tally.failed > 0) failing.push_back(tally.mnemonic);
    if (tally.notSupported) lacking.push_back(tally.mnemonic);
  }
  std::vector<std::string> lines = {"torvanix: the check on this PC is done", ""};
  const std::size_t before = lines.size();
  AddList("failing", failing, kListRows - std::min<std::size_t>(2, lacking.empty() ? 0 : 2), lines);
  AddList("not supported by this CPU", lacking, kListRows - (lines.size() - before), lines);
  if (failing.empty()) lines.push_back("every case and probe passed");
  lines.push_back("");
  lines.emplace_back(total);
  lines.emplace_back(exitLine);
  if (paging) {
    lines.push_back("");
    lines.push_back("PgUp, PgDn, Home, End and the arrows page through the report;");
    lines.push_back("any other key switches the machine off.");
  }
  return lines;
}

std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

ReportPager::ReportPager(std::vector<std::string_view> lines) : lines_(std::move(lines)) {
  for (const std::string_view line : lines_) widest_ = std::max(widest_, line.size());
}

std::size_t ReportPager::LastTop() const {
  return lines_.size() > kPage ? lines_.size() - kPage : 0;
}

std::vector<std::string> ReportPager::Screen() const {
  std::vector<std::string> screen;
  for (std::size_t i = top_; i < top_ + kPage; ++i) {
    const std::string_view line = i < lines_.size() ? lines_[i] : std::string_view();
    screen.emplace_back(left_ < line.size() ? line.substr(left_, kScreenWidth) : "");
  }
  const std::size_t last = std::min(top_ + kPage, lines_.size());
  screen.push_back(
      "lines " + DecimalText(std::uint64_t{top_ + 1}) + "-" + DecimalText(std::uint64_t{last}) +
      " of " + DecimalText(std::uint64_t{lines_.size()}) + ", column " +
      DecimalText(std::uint64_t{left_ + 1}) + ": PgUp PgDn Home End arrows; other keys: off");
  return screen;
}

bool ReportPager::Press(std::uint8_t scanCode) {
  switch (scanCode) {
    case kUp:
      top_ = top_ > 0 ? top_ - 1 : 0;
      return true;
    case kDown:
      top_ = std::min(top_ + 1, LastTop());
      return true;
    case kPageUp:
      top_ = top_ > kPage ? top_ - kPage : 0;
      return true;
    case kPageDown:
      top_ = std::min(top_ + kPage, LastTop());
      return true;
    case kHome:
      top_ = left_ = 0;
      return true;
    case kEnd:
      top_ = LastTop();
      return true;
    case kLeft:
      left_ = left_ > kSideStep ? left_ - kSideStep : 0;
      return true;
    case kRight:
      if (left_ + kScreenWidth < widest_) left_ += kSideStep;
      return true;
    default:
      return false;
  }
}

}  // namespace torvanix::bare
